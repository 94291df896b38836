#include <algorithm>
#include <cmath>

#include "RenderFixture.h"
#include "TestPasses.h"
#include "platform/render/PassFusion.h"
#include "platform/render/TextureFile.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::test;

namespace {

class CheapFramesTest : public RenderTest {
protected:
    Color Centre() { return renderer->ReadPixel(kWidth / 2, kHeight / 2); }
};

// A picture opaque on its left half and clear on its right: drawn only where it shows, the
// opaque part without blending, and looking as it always did.
TEST_F(CheapFramesTest, PicturesAreDrawnWhereTheyShowAndOpaquePartsWithoutBlending) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            px.insert(px.end(), x < 128 ? std::initializer_list<uint8_t>{255, 0, 0, 255} : std::initializer_list<uint8_t>{0, 255, 0, 0});
    auto& r = AddSprite(Sprite::Create(Texture::FromPixels(256, 64, px), {0.5f, 0.5f}, 32), {0, 0, 0});  // 8 x 2 units

    SpriteQuads quads;
    r.AppendQuads(quads, {});
    ASSERT_FALSE(quads.opaque.empty());
    ASSERT_FALSE(quads.blended.empty());
    for (const Vertex& v : quads.opaque) EXPECT_LE(v.x, 0.01f) << "opaque quads lie on the left half";
    // Cells of 1 unit; those clear all round (the sixth and seventh) are not drawn at all.
    for (size_t q = 0; q < quads.blended.size(); q += 4) {
        float lo = std::min(quads.blended[q].x, quads.blended[q + 1].x), hi = std::max(quads.blended[q].x, quads.blended[q + 1].x);
        EXPECT_FALSE(lo < 2.9f && hi > 1.1f) << "a quad over the clear cells, from " << lo << " to " << hi;
    }

    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({-2, 0, 0}), {1, 0, 0, 1})) << Describe(At({-2, 0, 0}));
    EXPECT_TRUE(Near(At({-0.1f, 0, 0}), {1, 0, 0, 1})) << "no dark fringe at the edge: " << Describe(At({-0.1f, 0, 0}));
    EXPECT_TRUE(Near(At({0.1f, 0, 0}), kSky)) << Describe(At({0.1f, 0, 0}));
    EXPECT_TRUE(Near(At({3, 0, 0}), kSky)) << Describe(At({3, 0, 0}));
}

// Soft-edged shapes in a picture with every level, drawn at its first three levels (the GPU holding
// one, and the cells measured on it): cut into cells, they look as the whole picture drawn in one
// quad does.
TEST_F(CheapFramesTest, APictureCutAlongTheCellsOfTheLevelDrawnLooksAsItDoesWhole) {
    test_support::TempDir dir("cells");
    const int w = 256, h = 128;
    std::vector<uint8_t> px;  // premultiplied, bottom row first: soft discs whose edges cross cells
    const float discs[][3] = {{60, 50, 27}, {150, 70, 41}, {215, 30, 13}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (const auto& d : discs)
                a = std::max(a, std::clamp((d[2] - std::hypot(x + 0.5f - d[0], y + 0.5f - d[1])) / 5, 0.0f, 1.0f));
            const auto alpha = static_cast<uint8_t>(std::lround(a * 255));
            px.insert(px.end(), {alpha, static_cast<uint8_t>(alpha * (x % 7) / 7), static_cast<uint8_t>(alpha / 2), alpha});
        }
    std::string error;
    ASSERT_TRUE(TextureFile::Write(dir / "discs.brtx", w, h, px, error)) << error;
    auto texture = Texture::FromFile(dir / "discs.brtx");
    ASSERT_NE(texture, nullptr);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // The camera shows 10 units over 120 pixels: 12 * 2^level texels a unit is 2^level a pixel.
        auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 12.0f * static_cast<float>(1 << level));
        std::vector<uint8_t> frames[2];
        for (bool whole : {false, true}) {
            auto& r = AddSprite(sprite, {0.2f, 0.1f, 0});
            if (whole) {
                r.drawMode = SpriteDrawMode::Tiled;  // one tile the sprite's size: one quad
                r.size = sprite->size();
            }
            for (int frame = 0; frame < 40; ++frame) world.Frame(1 / 60.f);
            if (!whole) {
                SpriteQuads quads;
                r.AppendQuads(quads, {});
                EXPECT_GT(quads.blended.size(), 4u) << "cut into cells";
            }
            frames[whole] = Frame();
            world.DestroyImmediate(r.gameObject());
        }
        int largest = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) largest = std::max(largest, std::abs(frames[0][i] - frames[1][i]));
        EXPECT_LE(largest, 1);
    }
}

// A picture covered all over, with cells here and there not quite opaque (blended, the others not):
// turned to any angle, nothing of the sky shows through it, not even a pixel where the pieces meet.
TEST_F(CheapFramesTest, NoSkyShowsThroughATurnedPictureCutIntoPieces) {
    const int n = 128;
    std::vector<uint8_t> px;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool partial = (x / 32 * 5 + y / 32 * 3) % 4 == 0 && x % 32 == 9;  // one column in some cells
            px.insert(px.end(), {static_cast<uint8_t>(partial ? 254 : 255), 0, 0, static_cast<uint8_t>(partial ? 254 : 255)});
        }
    auto sprite = Sprite::Create(Texture::FromPixels(n, n, px), {0.5f, 0.5f}, 16);  // 8 x 8 units, 96 pixels
    auto& r = AddSprite(sprite, {0.13f, -0.07f, 0});
    int holes = 0;
    for (int degrees = 0; degrees < 90; degrees += 1) {
        r.transform().SetRotation(static_cast<float>(degrees) + 0.37f);
        world.Frame(1 / 60.f);
        const std::vector<uint8_t> frame = Frame();
        const float turn = (static_cast<float>(degrees) + 0.37f) * Mathf::Deg2Rad;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The pixel's centre in the picture's own frame, in units from its middle.
                const Vector3 w = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f});
                const float dx = w.x - 0.13f, dy = w.y + 0.07f;
                const float lx = dx * std::cos(turn) + dy * std::sin(turn), ly = -dx * std::sin(turn) + dy * std::cos(turn);
                if (std::fabs(lx) > 3.8f || std::fabs(ly) > 3.8f) continue;  // its edge, softened by filtering
                if (frame[(static_cast<size_t>(y) * kWidth + x) * 4 + 2] > 40) ++holes;
            }
    }
    EXPECT_EQ(holes, 0);
}

// The camera's clear is left out under opaque pictures that together span the view (a backdrop's
// two tiles), and comes back when they do not.
TEST_F(CheapFramesTest, NoClearUnderOpaquePicturesThatSpanTheView) {
    auto& left = AddSprite(Square({1, 1, 0, 1}, 20), {-9, 0, 5});
    AddSprite(Square({1, 0, 1, 1}, 20), {11, 0, 5});
    left.sortingOrder = -1;
    world.Frame(1 / 60.f);
    EXPECT_EQ(renderer->stats().clears, 0);
    EXPECT_TRUE(Near(renderer->ReadPixel(2, kHeight / 2), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth - 2, kHeight / 2), {1, 0, 1, 1}));

    camera->transform().SetPosition({0, 14, -10});  // the tiles' top edge in view: sky above them
    world.Frame(1 / 60.f);
    EXPECT_EQ(renderer->stats().clears, 1);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight - 2), kSky));

    camera->transform().SetPosition({0, 0, -10});
    left.color = {1, 1, 0, 0.5f};  // see-through: what is behind must be cleared
    world.Frame(1 / 60.f);
    EXPECT_EQ(renderer->stats().clears, 1);
}

// Passes that read the picture only at their own pixel run as one draw, each with its own values
// under the same names, and give what running them one after the other gives.
TEST_F(CheapFramesTest, PassesThatCanBeFusedRunAsOneDrawWithTheirOwnValues) {
    auto& red = camera->gameObject().AddComponent<TintPass>();
    red.shader = Shader::FromSource("Tint", kTintShader);
    red.color = {1, 0, 0, 1}, red.density = 0.5f;
    auto& green = camera->gameObject().AddComponent<TintPass>();
    green.shader = Shader::FromSource("Tint", kTintShader);
    green.color = {0, 1, 0, 1}, green.density = 0.25f;
    world.Frame(1 / 60.f);
    EXPECT_EQ(renderer->stats().passes, 2);
    EXPECT_EQ(renderer->stats().passDraws, 1);
    // Sky (0, 0, 1) half way to red (0.5, 0, 0.5), then a quarter of the way to green.
    EXPECT_TRUE(Near(Centre(), {0.375f, 0.25f, 0.375f, 1})) << Describe(Centre());
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();

    // One that reads the picture elsewhere keeps them apart; the picture is the same.
    camera->gameObject().AddComponent<ShaderPass>("gl_FragColor = texture2D(_MainTex, v_texcoord * 0.999);");
    world.Frame(1 / 60.f);
    EXPECT_EQ(renderer->stats().passDraws, 3);
    EXPECT_TRUE(Near(Centre(), {0.375f, 0.25f, 0.375f, 1})) << Describe(Centre());
}

TEST(PassFusionTest, ShadersThatReadThePictureAwayFromTheirPixelOrHaveAVertexStageAreNotFused) {
    const char* head = "#version 100\nprecision mediump float;\nvarying vec2 v_texcoord;\nuniform sampler2D _MainTex;\n";
    struct Case {
        const char* body;
        bool fusable;
    };
    const Case cases[] = {
        {"void main() { gl_FragColor = texture2D(_MainTex, v_texcoord); }", true},
        {"float k = 2.0; float f(float x) { return x * k; }\nvoid main() { gl_FragColor = vec4(f(1.0)); }", true},
        {"void main() { gl_FragColor = texture2D(_MainTex, v_texcoord + vec2(0.01)); }", false},
        {"void main() { if (v_texcoord.x < 0.5) discard; gl_FragColor = vec4(1.0); }", false},
        {"struct S { float a; };\nvoid main() { gl_FragColor = vec4(1.0); }", false},
        {"#ifdef VERTEX\nattribute vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, 1.0); }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif", false},
    };
    for (const Case& c : cases) {
        auto shader = Shader::FromSource("Case", std::string(head) + c.body);
        EXPECT_EQ(PassFusion::Obstacle(*shader).empty(), c.fusable) << c.body << ": " << PassFusion::Obstacle(*shader);
    }
    // Two of the same names, renamed apart; the engine's own values shared.
    auto a = Shader::FromSource("A", std::string(head) + "uniform float _Density;\nfloat f() { return _Density; }\n"
                                                         "void main() { gl_FragColor = texture2D(_MainTex, v_texcoord) * f(); }");
    std::string error;
    auto fused = PassFusion::Fuse({a.get(), a.get()}, error);
    ASSERT_NE(fused, nullptr) << error;
    EXPECT_TRUE(fused->Declares(PassFusion::UniformName("_Density", 0)));
    EXPECT_TRUE(fused->Declares(PassFusion::UniformName("_Density", 1)));
    EXPECT_TRUE(fused->Declares("_MainTex"));
    EXPECT_FALSE(fused->Declares("_Density"));
}

// A pass shader that can draw its effect alone is drawn as an overlay at its own resolution and
// laid over the picture; from the next frame its passes run before the camera, which draws straight
// into the screen's picture. The picture is the one the shader draws over the whole picture.
constexpr const char* kVeil = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Density;
#pragma overlay_scale(0.25)
vec4 Veil() { return vec4(_Color.rgb, 1.0) * clamp(_Density, 0.0, 1.0); }
void main() {
#ifdef OVERLAY
    gl_FragColor = Veil();
#else
    vec4 veil = Veil();
    gl_FragColor = vec4(veil.rgb + texture2D(_MainTex, v_texcoord).rgb * (1.0 - veil.a), 1.0);
#endif
}
)";

TEST_F(CheapFramesTest, OverlaysAreDrawnSmallAndLaidOverThePictureWithTheSameLook) {
    AddSprite(Square({1, 1, 1, 1}, 2), {0, 0, 0});
    auto& veil = camera->gameObject().AddComponent<TintPass>();
    veil.shader = Shader::FromSource("Veil", kVeil);
    veil.color = {1, 0, 0, 1};
    veil.density = 0.5f;
    for (int frame = 0; frame < 3; ++frame) {
        world.Frame(1 / 60.f);
        EXPECT_EQ(renderer->stats().passes, 1);
        EXPECT_EQ(renderer->stats().passDraws, frame == 0 ? 3 : 2) << "the overlay and one blend (and a copy the first time)";
        EXPECT_TRUE(Near(Centre(), {1, 0.5f, 0.5f, 1})) << frame << ": " << Describe(Centre());
        EXPECT_TRUE(Near(renderer->ReadPixel(2, 2), {0.5f, 0, 0.5f, 1})) << frame;
    }
    veil.density = 0.25f;  // a change shows in the very next frame
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(2, 2), {0.25f, 0, 0.75f, 1})) << Describe(renderer->ReadPixel(2, 2));
    veil.SetEnabled(false);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(2, 2), kSky));
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

// An overlay that changes slowly up and down (falling streaks) may be drawn at another share of
// the picture's height than of its width; laid over the picture it lands where it would at full
// size, its shapes in the picture's proportions. One number is both shares, and shares are kept within (0, 1].
constexpr const char* kHalfVeil = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ScreenParams;
#pragma overlay_scale(0.5, 0.125)
// A band on the left as wide as half the picture's height.
vec4 Veil() { return v_texcoord.x * _ScreenParams.x < 0.5 * _ScreenParams.y ? vec4(_Color.rgb, 1.0) * 0.5 : vec4(0.0); }
void main() {
#ifdef OVERLAY
    gl_FragColor = Veil();
#else
    vec4 veil = Veil();
    gl_FragColor = vec4(veil.rgb + texture2D(_MainTex, v_texcoord).rgb * (1.0 - veil.a), 1.0);
#endif
}
)";

TEST_F(CheapFramesTest, OverlaysMayBeDrawnAtOtherSharesOfTheWidthAndTheHeight) {
    EXPECT_EQ(Shader::FromSource("Half", kHalfVeil)->overlayScale(), Vector2(0.5f, 0.125f));
    EXPECT_EQ(Shader::FromSource("Veil", kVeil)->overlayScale(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(Shader::FromSource("Odd", "#pragma overlay_scale(2, 0)\nvoid main() {}\n")->overlayScale(), Vector2(1, 0.05f));
    EXPECT_EQ(Shader::FromSource("None", "void main() {}\n")->overlayScale(), Vector2(1, 1));

    auto& veil = camera->gameObject().AddComponent<TintPass>();
    veil.shader = Shader::FromSource("Half", kHalfVeil);
    veil.color = {1, 0, 0, 1};
    for (int frame = 0; frame < 2; ++frame) {
        world.Frame(1 / 60.f);
        for (int y : {2, kHeight / 2, kHeight - 3}) {
            const Color in = renderer->ReadPixel(kHeight / 4, y), out = renderer->ReadPixel(kHeight * 3 / 4, y);
            EXPECT_TRUE(Near(in, {0.5f, 0, 0.5f, 1})) << frame << ", row " << y << ": " << Describe(in);
            EXPECT_TRUE(Near(out, kSky)) << frame << ", row " << y << ": " << Describe(out);
        }
    }
}

}  // namespace
