#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"

namespace {
// Plays the first level with a script (gas, a jump, brake, gas again) and returns the report.
nlohmann::json PlayUsa1(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto script = dir / "script.json";
    std::ofstream(script) << R"([{"at": 0.5, "press": "ui:GasPedal"}, {"at": 4, "tap": "ui:JumpButton"},
        {"at": 6, "release": "ui:GasPedal"}, {"at": 6.5, "press": "ui:BrakePedal"}, {"at": 7.5, "release": "ui:BrakePedal"},
        {"at": 8, "press": "ui:GasPedal"}])";
    Options options;
    options.headless = true;
    options.scene = "Usa1";
    options.dataDir = dir.string();
    options.inputScript = script.string();
    options.seed = 99;
    nlohmann::json report;
    {
        Game game(options);
        for (int i = 0; i < 720; ++i) EXPECT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
        report = BuildRunReport(game.world());
    }
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    return report;
}
}  // namespace

// The same script and seed give the same level, to the last bit: replays and tests can rely on it.
TEST(DeterminismTest, AScriptedLevelPlaysTheSameTwice) {
    engine::Log::SetEcho(false);
    auto base = std::filesystem::temp_directory_path();
    auto first = PlayUsa1(base / "bonerally-replay-1");
    auto second = PlayUsa1(base / "bonerally-replay-2");
    ASSERT_TRUE(first["player"].is_object());
    EXPECT_GT(first["player"]["x"].get<double>(), 20);  // it did drive
    EXPECT_EQ(first.dump(), second.dump());
}
