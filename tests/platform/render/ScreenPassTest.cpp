/*
 * Tests passes that redraw the camera's picture, using real pixels. Passes are components on the
 * camera's object; each frame draws the scene, hands the picture through the enabled passes in
 * component order, and the test reads back the result. Most checks read the centre pixel, which is
 * plain sky (0, 0, 1) before any pass, so the expected colour can be worked out by hand.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "TestPasses.h"

using namespace engine;
using namespace engine::test;

namespace {

class ScreenPassTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // It spans x = 2 to 4, so the centre pixel stays sky while whole-frame comparisons have
        // more than one colour to compare.
        AddSprite(Square({1, 1, 1, 1}, 2), {3, 0, 0});  // a white square right of centre
    }
    TintPass& AddTint(const char* source) {
        auto& pass = camera->gameObject().AddComponent<TintPass>();
        pass.shader = Shader::FromSource("Tint", source);
        return pass;
    }
    Color Centre() const { return renderer->ReadPixel(kWidth / 2, kHeight / 2); }
};

TEST_F(ScreenPassTest, DisabledPassLeavesThePictureUnchanged) {
    world.Frame(1 / 60.f);
    // The untouched frame, compared byte for byte with the later ones, so even a rounding
    // difference would show.
    auto plain = Frame();
    auto& pass = AddTint(kTintShader);
    world.Frame(1 / 60.f);
    EXPECT_NE(Frame(), plain) << "the enabled pass tints the picture";
    pass.SetEnabled(false);
    world.Frame(1 / 60.f);
    EXPECT_EQ(Frame(), plain);
    EXPECT_EQ(renderer->stats().passes, 0);
}

TEST_F(ScreenPassTest, FloatChangedBetweenFramesShowsInTheNextFrame) {
    auto& pass = AddTint(kTintShader);
    // Zero comes last: a value left over from the 0.8 frame would still show red.
    for (float density : {0.2f, 0.8f, 0.0f}) {
        pass.density = density;
        world.Frame(1 / 60.f);
        // Sky blue (0, 0, 1) mixed towards red.
        EXPECT_TRUE(Near(Centre(), {density, 0, 1 - density, 1})) << density << ": " << Describe(Centre());
    }
}

TEST_F(ScreenPassTest, ShaderWithoutANoiseTextureRunsWithTheOtherProperties) {
    auto& pass = AddTint(kTintShader);
    pass.color = {0, 1, 0, 1};
    pass.density = 0.5f;
    world.Frame(1 / 60.f);
    EXPECT_EQ(pass.propertiesSet, (std::vector<std::string>{"_Color", "_Density"}));
    EXPECT_TRUE(Near(Centre(), {0, 0.5f, 0.5f, 1})) << Describe(Centre());
    // Skipping the undeclared noise texture is normal and must not be logged.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();

    // The shader that declares it gets the texture too.
    pass.shader = Shader::FromSource("NoiseTint", kNoiseTintShader);
    // One yellow texel, so the result does not depend on where the noise is read. Density is still
    // 0.5: half of sky (0, 0, 1) and half of yellow (1, 1, 0) give grey.
    pass.noise = Texture::FromPixels(1, 1, {255, 255, 0, 255});
    pass.color = {1, 1, 1, 1};
    world.Frame(1 / 60.f);
    EXPECT_EQ(pass.propertiesSet, (std::vector<std::string>{"_Color", "_NoiseTex", "_Density"}));
    EXPECT_TRUE(Near(Centre(), {0.5f, 0.5f, 0.5f, 1})) << "half way to the yellow noise: " << Describe(Centre());
}

TEST_F(ScreenPassTest, ATextureSettingLeftEmptyReadsWhite) {
    auto& pass = AddTint(kNoiseTintShader);
    pass.noise = nullptr;
    pass.color = {0, 1, 0, 1};
    world.Frame(1 / 60.f);
    // If the sampler fell back to the picture, sky times green would give black instead.
    EXPECT_TRUE(Near(Centre(), {0, 1, 0, 1})) << "white noise × green tint, not the picture itself: " << Describe(Centre());
}

TEST_F(ScreenPassTest, PassThatDrawsNothingPassesThePictureThrough) {
    world.Frame(1 / 60.f);
    auto plain = Frame();
    auto& pass = AddTint(kTintShader);
    pass.shader = nullptr;
    world.Frame(1 / 60.f);
    EXPECT_EQ(Frame(), plain);
    // A pass without a shader still counts as run, and passesThrough tells that it changed
    // nothing.
    EXPECT_EQ(renderer->stats().passes, 1);
    EXPECT_EQ(renderer->stats().passesThrough, 1);
    EXPECT_EQ(pass.material, nullptr);
}

TEST_F(ScreenPassTest, ShaderThatDoesNotCompileIsLoggedOnceAndPassesThrough) {
    world.Frame(1 / 60.f);
    auto plain = Frame();
    AddTint("#version 100\nvoid main() { gl_FragColor = nonsense; }\n");
    // Three frames, so that a shader compiled again on each one would be logged three times.
    world.RunFrames(3, 1 / 60.f);
    EXPECT_EQ(Frame(), plain);
    EXPECT_EQ(Log::Count("does not compile"), 1u);
}

TEST_F(ScreenPassTest, PassesRunInComponentOrderEachOnThePreviousResult) {
    camera->gameObject().AddComponent<ShaderPass>("gl_FragColor = vec4(1.0, picture.gb, 1.0);");
    camera->gameObject().AddComponent<ShaderPass>("gl_FragColor = vec4(1.0 - picture.rgb, 1.0);");
    // Repeated because every frame must start from the fresh scene; reading the previous frame's
    // result would change the colour.
    for (int frame = 0; frame < 3; ++frame) {
        world.Frame(1 / 60.f);
        // Sky (0, 0, 1) → red raised (1, 0, 1) → inverted (0, 1, 0); the other order gives yellow.
        EXPECT_TRUE(Near(Centre(), {0, 1, 0, 1})) << "frame " << frame << ": " << Describe(Centre());
    }
    // An odd number of passes must also end up on the screen. It sees (0, 1, 0) from the two
    // before and raises only blue to 0.5.
    auto& third = camera->gameObject().AddComponent<ShaderPass>("gl_FragColor = vec4(picture.r, picture.g, 0.5, 1.0);");
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Centre(), {0, 1, 0.5f, 1})) << Describe(Centre());
    third.SetEnabled(false);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Centre(), {0, 1, 0, 1})) << Describe(Centre());
}

TEST_F(ScreenPassTest, ShadersGetGameTimeAndTheTargetSize) {
    // The width gives 160 / 1000 = 0.16. _Time.y is game time in seconds and _Time.x a twentieth
    // of it, so after 0.25 s red, green and blue are 0.16, 0.25 and 0.25 / 20 * 4 = 0.05.
    camera->gameObject().AddComponent<ShaderPass>(
        "gl_FragColor = vec4(_ScreenParams.x / 1000.0, fract(_Time.y), _Time.x * 4.0, 1.0);");
    world.Frame(0.25f);
    EXPECT_TRUE(Near(Centre(), {0.16f, 0.25f, 0.05f, 1}, 0.01f)) << Describe(Centre());
    world.Frame(0.25f);
    // Time adds up over frames to 0.5 s while the size stays. The tolerance is tighter than usual
    // because these steps are small.
    EXPECT_TRUE(Near(Centre(), {0.16f, 0.5f, 0.1f, 1}, 0.01f)) << Describe(Centre());
}

}  // namespace
