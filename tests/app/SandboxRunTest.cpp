#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"

// The sandbox shows the whole path: content, physics, a trigger and the preference store.
TEST(SandboxRunTest, TheBoxFallsThroughTheZoneAndTheCountIsStored) {
    engine::Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "bonerally-sandbox-test";
    std::filesystem::remove_all(dir);
    Options options;
    options.headless = true;
    options.scene = "Sandbox";
    options.dataDir = dir.string();
    options.seed = 1;
    {
        Game game(options);
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
        auto report = BuildRunReport(game.world());
        EXPECT_EQ(report["scene"], "Sandbox");
        EXPECT_EQ(report["frames"], 300);
        EXPECT_NEAR(report["player"]["y"].get<double>(), 0.5, 0.05);  // resting on the ground
        EXPECT_EQ(report["preferences"]["SandboxEntries"], 1);
    }
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir / "prefs.json");  // written through: still there after the run
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SandboxEntries"), 1);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
