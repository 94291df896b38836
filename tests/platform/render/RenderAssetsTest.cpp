/*
 * Checks that pictures, sprites and shaders are found on disk by name, and what reaches the screen
 * or the log when they are good, missing or damaged. The tests write their files into a temporary
 * folder that the fixture has set as both assets and content directory, then load them through
 * Resources or leave a UI image to name them. Results are judged by pixels read back after a
 * frame, by log lines or by the loaded object's properties. The log and the loaded resources are
 * shared by the whole process, so the fixture empties both before each test.
 */
#include <fstream>

#include "RenderFixture.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureFile.h"
#include "platform/services/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// An assets folder and a content folder of the test's own, put back afterwards.
class RenderAssetsTest : public RenderTest {
protected:
    // The base goes first, as it clears the log and makes the renderer. The old directories are
    // read before they are replaced, or TearDown would have nothing to put back. Several tests
    // reuse a name such as trucks/TwoTone, so the last step drops what an earlier test loaded
    // under it.
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(root / "art" / "trucks");
        std::filesystem::create_directories(root / "shaders");
        oldAssets = RenderAssets::assetsDirectory();
        oldContent = RenderAssets::contentDirectory();
        RenderAssets::SetAssetsDirectory(root);
        RenderAssets::SetContentDirectory(root);
        Resources::Clear();
    }
    void TearDown() override {
        Resources::Clear();
        RenderAssets::SetAssetsDirectory(oldAssets);
        RenderAssets::SetContentDirectory(oldContent);
        RenderTest::TearDown();
    }
    // A picture whose top half is red and bottom half green.
    void WriteTwoTonePng(const std::string& path, int w, int h) {
        // Rows run from the top down: with h = 16, rows 0 to 7 are red and 8 to 15 green. With an
        // odd height the middle row is green.
        Picture p{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.rgba.insert(p.rgba.end(), {uint8_t(y < h / 2 ? 255 : 0), uint8_t(y < h / 2 ? 0 : 255), 0, 255});
        std::string error;
        // A failed ASSERT leaves only this helper, and the calling test runs on. Only the trucks
        // folder exists under art, so paths must begin with it.
        ASSERT_TRUE(WritePng(root / "art" / (path + ".png"), p, error)) << error;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it.
    void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    // Must stay declared before root, which is initialised from it.
    test_support::TempDir dir{"assets"};
    const std::filesystem::path root = dir.path();
    std::filesystem::path oldAssets, oldContent;
};

TEST_F(RenderAssetsTest, MissingPictureIsOneLogLineAndDrawsNothing) {
    auto sprite = Resources::Load<Sprite>("trucks/NoSuchTruck");
    EXPECT_EQ(sprite, nullptr);
    // Counted before the texture load below, so the single line belongs to the sprite load alone.
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Count("trucks/NoSuchTruck"), 1u);
    EXPECT_EQ(Resources::Load<Texture>("trucks/NoSuchTruck"), nullptr);

    AddSprite(sprite, {0, 0, 0});
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight / 2), kSky));
    EXPECT_EQ(renderer->stats().sprites, 0);
}

// A packed picture cut short or damaged is refused when first drawn with one line naming its file,
// and draws nothing, as a missing one; the pictures beside it are drawn as ever.
TEST_F(RenderAssetsTest, DamagedOrCutShortPackedPictureIsOneLogLineAndDrawsNothing) {
    WriteTwoTonePng("trucks/Beside", 16, 16);
    for (const char* harm : {"intact", "cut short", "damaged"}) {
        SCOPED_TRACE(harm);
        // Each round rewrites the same file; without this the picture loaded in the round before
        // could be handed back.
        Resources::Clear();
        std::vector<uint8_t> red;
        for (int i = 0; i < 64 * 64; ++i) red.insert(red.end(), {255, 0, 0, 255});
        const auto file = root / "art" / "trucks" / "Packed.brtx";
        std::string error;
        ASSERT_TRUE(TextureFile::Write(file, 64, 64, red, error)) << error;
        const auto size = std::filesystem::file_size(file);
        if (std::string(harm) == "cut short") std::filesystem::resize_file(file, size - 8);
        if (std::string(harm) == "damaged") {  // a byte in the middle of every level's frame
            TextureFile header;
            ASSERT_TRUE(TextureFile::ReadHeader(file, header, error)) << error;
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            // The levels' frames lie back to back at the end of the file, so the first starts at
            // the size less all packed sizes. For example, 1000 bytes with frames of 300, 100 and
            // 50 start at 550, and the bytes changed are 700, 900 and 975.
            std::streamoff frame = static_cast<std::streamoff>(size);
            for (uint32_t packedSize : header.packedSize) frame -= packedSize;
            for (uint32_t packedSize : header.packedSize) {
                const std::streamoff at = frame + packedSize / 2;
                f.seekg(at);
                const char was = static_cast<char>(f.get());
                // The read moved the position on by one, and a file stream needs a seek between
                // reading and writing.
                f.seekp(at);
                // XOR with a value other than zero changes the byte whatever it was.
                f.put(static_cast<char>(was ^ 0x5a));
                frame += packedSize;
            }
        }
        Log::Clear();
        auto& packed = AddSprite(Resources::Load<Sprite>("trucks/Packed"), {-1, 0, 0});
        // At 100 pixels a unit the 64 pixels become 0.96 units, from -1.48 to -0.52. The
        // neighbour's 16 become 1.6 units, from 0.2 to 1.8, so the two never overlap.
        packed.transform().SetLocalScale({1.5f, 1.5f, 1});
        auto& beside = AddSprite(Resources::Load<Sprite>("trucks/Beside"), {1, 0, 0});
        beside.transform().SetLocalScale({10, 10, 1});
        // The second frame shows that a refused picture is not logged again each time it is drawn.
        world.RunFrames(2, 1 / 60.f);
        if (std::string(harm) == "intact") {
            EXPECT_TRUE(Near(At({-1, 0, 0}), {1, 0, 0, 1})) << Describe(At({-1, 0, 0}));
            EXPECT_TRUE(Log::Lines().empty());
        } else {
            EXPECT_TRUE(Near(At({-1, 0, 0}), kSky)) << Describe(At({-1, 0, 0}));
            ASSERT_EQ(Log::Lines().size(), 1u);
            // The loop's words double as the expected message, so they must match the reader's
            // wording.
            EXPECT_NE(Log::Lines()[0].find(file.string() + ": " + harm), std::string::npos) << Log::Lines()[0];
        }
        // Slightly above the middle, because the red and green halves meet at y = 0.
        EXPECT_TRUE(Near(At({1, 0.05f, 0}), {1, 0, 0, 1})) << "the picture beside, " << Describe(At({1, 0.05f, 0}));
        world.DestroyImmediate(packed.gameObject());
        world.DestroyImmediate(beside.gameObject());
    }
}

TEST_F(RenderAssetsTest, SpriteTakesPivotAndPixelsPerUnitFromTheManifest) {
    WriteTwoTonePng("trucks/Listed", 40, 20);
    WriteTwoTonePng("trucks/Unlisted", 8, 8);
    WriteTwoTonePng("trucks/Fill", 8, 8);
    // The outer pixelsPerUnit is the default, which Unlisted gets; Listed overrides it with 10, so
    // its 40 x 20 pixels measure 4 x 2 units.
    WriteFile(root / "art" / "manifest.json", R"({"pixelsPerUnit": 20, "pictures": [
        {"path": "trucks/Listed", "size": [40, 20], "pivot": [0, 1], "pixelsPerUnit": 10, "tiling": "horizontal"},
        {"path": "trucks/Fill", "size": [8, 8], "tiling": "both"}]})");
    auto listed = Resources::Load<Sprite>("trucks/Listed");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->pivot(), (Vector2{0, 1}));
    EXPECT_FLOAT_EQ(listed->pixelsPerUnit(), 10);
    EXPECT_EQ(listed->size(), (Vector2{4, 2}));
    EXPECT_TRUE(listed->texture()->settings().repeat) << "a tiled picture wraps";
    EXPECT_FALSE(listed->texture()->settings().repeatVertically) << "side by side only";
    EXPECT_TRUE(Resources::Load<Sprite>("trucks/Fill")->texture()->settings().repeatVertically);
    auto unlisted = Resources::Load<Sprite>("trucks/Unlisted");
    ASSERT_TRUE(unlisted);
    EXPECT_EQ(unlisted->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(unlisted->pixelsPerUnit(), 20);
    EXPECT_FALSE(unlisted->texture()->settings().repeat);
    // The sprite and a direct load share one texture.
    EXPECT_EQ(Resources::Load<Texture>("trucks/Listed"), listed->texture());
}

TEST_F(RenderAssetsTest, PictureFromAFileIsDrawnTheRightWayUp) {
    WriteTwoTonePng("trucks/TwoTone", 16, 16);
    AddSprite(Resources::Load<Sprite>("trucks/TwoTone"), {0, 0, 0})  // 0.16 units: too small to see
        .transform()
        .SetLocalScale({25, 25, 1});
    world.Frame(1 / 60.f);
    // Scaled 25 times the picture is 4 units high, so these points are the middles of its two
    // halves.
    EXPECT_TRUE(Near(At({0, 1, 0}), {1, 0, 0, 1})) << Describe(At({0, 1, 0}));
    EXPECT_TRUE(Near(At({0, -1, 0}), {0, 1, 0, 1})) << Describe(At({0, -1, 0}));
}

TEST_F(RenderAssetsTest, UiImagesShowTheirPictureAndLogAMissingOneOnce) {
    WriteTwoTonePng("trucks/TwoTone", 16, 16);
    auto& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto image = [&](const char* picture, float x) {
        auto& o = world.CreateGameObject(picture, &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot at zero, the position is that of the lower left corner, in pixels
        // from the canvas's own.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, 20};
        rt.sizeDelta = {40, 40};
        o.AddComponent<Image>().sprite = picture;
    };
    image("trucks/TwoTone", 10);
    image("trucks/NotThere", 80);
    world.RunFrames(3, 1 / 60.f);
    // The picture covers x 10 to 50 and y 20 to 60, with its halves meeting at y = 40.
    EXPECT_TRUE(Near(renderer->ReadPixel(30, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(30, 30), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(100, 40), kSky)) << "a missing picture draws nothing";
    EXPECT_EQ(Log::Count("trucks/NotThere"), 1u);
}

TEST_F(RenderAssetsTest, ReleasingUnusedKeepsThePicturesOnScreenAndFreesTheRest) {
    WriteTwoTonePng("trucks/Shown", 8, 8);
    WriteTwoTonePng("trucks/Hidden", 8, 8);
    auto& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto image = [&](const char* picture) {
        auto& o = world.CreateGameObject(picture, &canvas.transform());
        o.AddComponent<RectTransform>();
        o.AddComponent<Image>().sprite = picture;
        return &o;
    };
    image("trucks/Shown");
    GameObject* hidden = image("trucks/Hidden");
    world.Frame(1 / 60.f);
    // Weak pointers watch the textures without counting as a use, which would keep both alive.
    std::weak_ptr<Texture> shown = Resources::Load<Texture>("trucks/Shown");
    std::weak_ptr<Texture> gone = Resources::Load<Texture>("trucks/Hidden");
    hidden->SetActive(false);  // a panel put away: its picture is no longer drawn
    world.Frame(1 / 60.f);
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(shown.expired()) << "a UI picture on screen is in use";
    EXPECT_TRUE(gone.expired());
}

TEST_F(RenderAssetsTest, ShadersComeFromTheContentFolder) {
    WriteFile(root / "shaders" / "Fog.glsl", "#version 100\nprecision mediump float;\nvarying vec2 v_texcoord;\n"
                                              "uniform sampler2D _MainTex;\nuniform float _Density;\n"
                                              "void main() { gl_FragColor = texture2D(_MainTex, v_texcoord) * _Density; }\n");
    auto fog = Resources::Load<Shader>("Fog");
    ASSERT_TRUE(fog);
    EXPECT_EQ(fog->name(), "Fog");
    EXPECT_TRUE(fog->Declares("_Density"));
    EXPECT_TRUE(fog->HasProperty("_Density"));
    EXPECT_FALSE(fog->HasProperty("_Speed"));
    // Checked before the missing shader is asked for, since that adds a line.
    EXPECT_TRUE(Log::Lines().empty());

    EXPECT_EQ(Resources::Load<Shader>("NoSuchShader"), nullptr);
    EXPECT_EQ(Log::Count("NoSuchShader"), 1u);
}

}  // namespace
