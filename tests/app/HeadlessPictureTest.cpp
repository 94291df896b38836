#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

namespace {

Options LevelRun(const test_support::TempDir& dir, const std::string& shot) {
    Options o;
    o.headless = true;
    o.scene = "Usa1";
    o.width = 320;
    o.height = 180;
    o.seed = 1;
    o.dataDir = (dir / "data").string();
    o.inputScript = dir.Write("gas.json", R"([{"at": 0.2, "press": "ui:GasPedal"}])").string();
    o.screenshot = (dir / shot).string();
    return o;
}

// A headless run that wants a picture draws only the frame it takes, and that picture is the one
// a run drawing every frame (as a window does) ends with: nothing drawn once and kept goes stale.
TEST(HeadlessPictureTest, OnlyThePictureTakenIsDrawnAndItIsTheSameAsDrawingEveryFrame) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("headless-picture");
    {
        Game game(LevelRun(dir, "last.png"));
        for (int frame = 0; frame < 90; ++frame) {
            ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
            ASSERT_FALSE(game.renderer().stats().drawn) << frame;
        }
        ASSERT_TRUE(game.Screenshot(dir / "last.png"));
    }
    {
        Game game(LevelRun(dir, "every.png"));
        for (int frame = 0; frame < 90; ++frame) {
            game.renderer().DrawNextFrame();
            ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
            ASSERT_TRUE(game.renderer().stats().drawn) << frame;
        }
        ASSERT_TRUE(game.Screenshot(dir / "every.png"));
    }
    engine::Picture last, every;
    std::string error;
    ASSERT_TRUE(engine::ReadPicture(dir / "last.png", last, error)) << error;
    ASSERT_TRUE(engine::ReadPicture(dir / "every.png", every, error)) << error;
    EXPECT_EQ(last.width, 320);
    EXPECT_TRUE(last.rgba == every.rgba);

    // The program's own run ends the same way.
    EXPECT_EQ(RunGame(LevelRun(dir, "program.png")), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "program.png"));
}

}  // namespace
