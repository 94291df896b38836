#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "support/TempDir.h"

// The sandbox shows the whole path: content, physics, a trigger and the preference store.
TEST(SandboxRunTest, TheBoxFallsThroughTheZoneAndTheCountIsStored) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("sandbox");
    Options options;
    options.headless = true;
    options.scene = "Sandbox";
    options.dataDir = dir.path().string();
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
    // Written through: on disk when the game is gone.
    auto stored = engine::ReadWholeFile(dir / "prefs.json");
    ASSERT_TRUE(stored);
    EXPECT_EQ(nlohmann::json::parse(*stored)["SandboxEntries"], 1);
}
