/*
 * Checks how a level starts: which vehicle the stored preferences choose, where it is put, and
 * what is logged or thrown when a stored value, a template or a layout is no good. The first test
 * asks for the template name alone; others build a scene in a LevelWorld and look at the objects
 * or the log. The vehicle is made while the scene is built, so preferences are stored after the
 * LevelWorld constructor, which resets the services, and before Build.
 */
#include <gtest/gtest.h>

#include <optional>

#include "LevelWorld.h"
#include "level/GameplayManager.h"
#include "level/LevelLoader.h"
#include "platform/content/ContentError.h"
#include "platform/services/PlayerPrefs.h"

using namespace engine;

namespace {
// The manager stands away from the origin, so a vehicle left at (0, 0, 0) would fail the placement
// test.
const char* kLevel = R"({"objects": [
  {"name": "GameplayManager", "position": [5, 3, 0], "components": [{"type": "GameplayManager"}]}]})";
}

TEST(LevelStartTest, TheStoredChoiceNamesTheVehicle) {
    struct Case {
        int spinWheelUsed;
        const char* kidCar;
        std::optional<int> selectedCar;  // nothing: never stored
        const char* expected;
    };
    const Case cases[] = {
        {0, "", std::nullopt, "MonsterTrucks/MonsterTruck1"},
        {0, "", 7, "MonsterTrucks/MonsterTruck7"},
        {1, "Car5", 3, "KidCars/KidCar5"},
        {0, "Car5", 9, "MonsterTrucks/MonsterTruck9"},
        // A stored number that names no truck gives the first one.
        {0, "", 0, "MonsterTrucks/MonsterTruck1"},
        {0, "", -1, "MonsterTrucks/MonsterTruck1"},
        {0, "", 10, "MonsterTrucks/MonsterTruck1"},
    };
    for (const auto& c : cases) {
        // A zero or empty field is skipped below, not written, so each row needs a clean store.
        // Row three stores SpinWheelUsed 1; if that stayed, row four would get a kid car and not
        // MonsterTruck9.
        PlayerPrefs::Close();
        if (c.spinWheelUsed) PlayerPrefs::SetInt("SpinWheelUsed", c.spinWheelUsed);
        if (*c.kidCar) PlayerPrefs::SetString("KidCarSelected", c.kidCar);
        if (c.selectedCar) PlayerPrefs::SetInt("SelectedCar", *c.selectedCar);
        EXPECT_EQ(GameplayManager::ChosenTemplate(), c.expected) << c.selectedCar.value_or(-99) << " " << c.kidCar;
    }
    PlayerPrefs::Close();
}

TEST(LevelStartTest, AStoredTruckNumberThatNamesNoTruckIsOneLogLineAndTruckOne) {
    for (int stored : {0, -1, 10}) {
        LevelWorld level;
        PlayerPrefs::SetInt("SelectedCar", stored);
        Log::Clear();
        level.Build(kLevel);
        // The frames after the build would show a message that is repeated while the level runs;
        // the count below must stay at one.
        level.Frames(2);
        auto* manager = level.world.FindObjectOfType<GameplayManager>();
        ASSERT_NE(manager->playerCar(), nullptr) << stored;
        EXPECT_EQ(manager->playerCar()->name(), "MonsterTruck1") << stored;
        EXPECT_EQ(Log::Count("stored truck number " + std::to_string(stored) + " names no truck"), 1u)
            << ::testing::PrintToString(Log::Lines());
    }
}

TEST(LevelStartTest, TheVehicleStandsAtTheManagerBeforeAnyFirstFrame) {
    LevelWorld level;
    level.Build(kLevel);
    GameObject* chassis = level.world.FindWithTag("Player");
    ASSERT_NE(chassis, nullptr);  // created with the scene, not on a first frame
    auto* manager = level.world.FindObjectOfType<GameplayManager>();
    ASSERT_NE(manager->playerCar(), nullptr);
    EXPECT_EQ(manager->playerCar()->name(), "MonsterTruck1");
    EXPECT_EQ(manager->playerCar()->transform().position(), (Vector3{5, 3, 0}));
}

TEST(LevelStartTest, AMissingKidCarTemplateLeavesTheLevelWithoutATruckAndSaysSo) {
    LevelWorld level;
    PlayerPrefs::SetInt("SpinWheelUsed", 1);
    PlayerPrefs::SetString("KidCarSelected", "Car42");
    level.Build(kLevel);
    // Half a second of frames, so the scene must also run on without a vehicle.
    level.Frames(30);
    EXPECT_EQ(level.world.FindWithTag("Player"), nullptr);
    EXPECT_TRUE(Log::Contains("KidCars/KidCar42"));
}

TEST(LevelStartTest, ChangeSceneLoadsAtTheEndOfTheFrame) {
    LevelWorld level;
    level.world.scenes().SetBuildScenes({{"A", [](World& w) { w.CreateGameObject("a").AddComponent<GameplayManager>(); }},
                                         {"LevelSelect", [](World& w) { w.CreateGameObject("menu"); }}});
    level.world.scenes().LoadSceneNow("A");
    level.world.FindObjectOfType<GameplayManager>()->ChangeScene("LevelSelect");
    // The call only asks for the change, so the old scene is still active until a frame has run.
    EXPECT_EQ(level.world.scenes().activeSceneName(), "A");
    level.Frames(1);
    EXPECT_EQ(level.world.scenes().activeSceneName(), "LevelSelect");
}

TEST(LevelStartTest, ALayoutWithMistakesNamesTheFileAndField) {
    // In turn: no theme, a start with one number, and a terrain piece of an unknown kind.
    for (const char* bad : {R"({"start": [0, 1], "terrain": [{"flat": 5}]})", R"({"theme": "Usa", "start": [0], "terrain": [{"flat": 5}]})",
                            R"({"theme": "Usa", "start": [0, 1], "terrain": [{"bumpy": 5}]})"}) {
        try {
            LevelLoader::SceneFromLayout(nlohmann::json::parse(bad), "levels/Bad1.json");
            ADD_FAILURE() << bad;
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("levels/Bad1.json: field '", 0), 0u) << e.what();
        }
    }
}
