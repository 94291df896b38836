// A second game in the same process starts as the program does: nothing the first one left behind
// (its test-track vehicle, its progress record and sound service, its preferences, frame rate,
// paused time, usage events or quit) reaches it.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/UsageEvents.h"
#include "progress/UserData.h"
#include "support/TempDir.h"

namespace {
Options TestTrack(const std::filesystem::path& data) {
    Options o;
    o.headless = true;
    o.scene = "TestTrack";
    o.dataDir = data.string();
    o.seed = 1;
    return o;
}
// The tag sits on the chassis, while the vehicle's name is on the object above it. A world without
// a player gives an empty name, which fails the comparison instead of crashing.
std::string VehicleName(Game& game) {
    engine::GameObject* chassis = game.world().FindWithTag("Player");
    return chassis ? chassis->transform().parent()->gameObject().name() : "";
}
}  // namespace

TEST(NewGameTest, NothingOfTheGameBeforeReachesTheNext) {
    engine::Log::SetEcho(false);
    // Separate folders, so a preference seen by the second game cannot have been read from the
    // first one's file on disk: it could only have stayed in memory.
    test_support::TempDir first("first-game"), second("second-game");
    {
        Options o = TestTrack(first.path());
        o.truck = 3;
        Game game(o);
        game.Frame(Game::FixedFrameTime());
        ASSERT_EQ(VehicleName(game), "MonsterTruck3");
        // Declared after the game, so it is destroyed before the game at the end of this block.
        UserData created;
        UserData::instance->UnlockLevel("Usa", 2);
        engine::Application::SetTargetFrameRate(30);
        engine::UsageEvents::Report("level_played", "usa3");
        engine::PlayerPrefs::SetInt("CoinCount", 12);
        game.Pause(true);
        engine::Application::Quit();
        ASSERT_TRUE(SoundManager::instance);
    }
    // Built only after the first game is destroyed, and with no truck asked for: a leftover choice
    // would show as MonsterTruck3 here.
    Game game(TestTrack(second.path()));
    EXPECT_EQ(VehicleName(game), "MonsterTruck1");
    EXPECT_EQ(UserData::instance, nullptr);
    ASSERT_TRUE(SoundManager::instance);
    // Being set is not enough: a service kept from the first game would be non-null too, but tied
    // to the wrong world.
    EXPECT_EQ(&SoundManager::instance->world(), &game.world());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CoinCount"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SelectedCar"));
    // The rate of 30 set in the first game must not stretch this step.
    EXPECT_FLOAT_EQ(Game::FixedFrameTime(), 1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engine::UsageEvents::reported().empty());
    EXPECT_TRUE(game.Frame(Game::FixedFrameTime())) << "the quit asked in the first game stops the second";
    EXPECT_EQ(engine::Application::persistentDataPath(), second.path());
}
