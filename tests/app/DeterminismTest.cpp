#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace {
// Plays the first level with a script (gas, a jump, brake, gas again) and returns the report.
nlohmann::json PlayUsa1() {
    test_support::TempDir dir("replay");
    Options options;
    options.headless = true;
    options.scene = "Usa1";
    options.dataDir = dir.path().string();
    options.inputScript = dir.Write("script.json", R"([{"at": 0.5, "press": "ui:GasPedal"}, {"at": 4, "tap": "ui:JumpButton"},
        {"at": 6, "release": "ui:GasPedal"}, {"at": 6.5, "press": "ui:BrakePedal"}, {"at": 7.5, "release": "ui:BrakePedal"},
        {"at": 8, "press": "ui:GasPedal"}])").string();
    options.seed = 99;
    nlohmann::json report;
    {
        Game game(options);
        for (int i = 0; i < 720; ++i) EXPECT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
        report = BuildRunReport(game.world());
    }
    return report;
}
}  // namespace

// The same script and seed give the same level, to the last bit: replays and tests can rely on it.
TEST(DeterminismTest, AScriptedLevelPlaysTheSameTwice) {
    engine::Log::SetEcho(false);
    auto first = PlayUsa1();
    auto second = PlayUsa1();
    ASSERT_TRUE(first["player"].is_object());
    EXPECT_GT(first["player"]["x"].get<double>(), 20);  // it did drive
    EXPECT_EQ(first.dump(), second.dump());
}
