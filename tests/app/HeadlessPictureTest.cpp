#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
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

// A picture the program cannot write (the disk full, a device or a folder in its place, no such
// folder) is one line and exit status 1, and never a picture cut short: a good picture already
// there is left as it was.
TEST(HeadlessPictureTest, APictureThatCannotBeWrittenIsOneLineAndExitOneAndLeavesTheOldPicture) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("picture-fails");
    std::filesystem::create_symlink("/dev/full", dir / "full.png");
    std::filesystem::create_directory(dir / "folder.png");
    ASSERT_EQ(RunGame(LevelRun(dir, "good.png")), 0);
    const std::string good = test_support::ReadFile(dir / "good.png");
    struct Case {
        std::string file;
        bool diskFull;
        std::string says;
    };
    const Case cases[] = {
        {"good.png", true, "cannot write " + (dir / "good.png").string() + ": File too large"},
        {"full.png", false, "it is a device, not a file"},
        {"folder.png", false, "it is a folder, not a file"},
        {"no/such/folder.png", false, "cannot create a temporary file for"},
    };
    std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        ::testing::internal::CaptureStderr();
        int status;
        {
            Options o = LevelRun(dir, c.file);
            if (c.diskFull) {  // room for the preferences and progress of the run, not for the picture
                rlimit small = before;
                small.rlim_cur = 4096;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            status = RunGame(o);
            ::setrlimit(RLIMIT_FSIZE, &before);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("bonerally: could not write the screenshot " + (dir / c.file).string() + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_EQ(test_support::ReadFile(dir / "good.png"), good);
    EXPECT_EQ(std::filesystem::read_symlink(dir / "full.png"), "/dev/full");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.png"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
