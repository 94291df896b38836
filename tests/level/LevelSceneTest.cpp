// A level scene's name ends in its level number; the next level and the level's index come from it.
#include <gtest/gtest.h>

#include "level/LevelScene.h"

TEST(LevelSceneTest, TheNameGivesTheLevelItsIndexAndTheNextScene) {
    struct Case {
        const char* scene;
        const char* digit;
        std::optional<int> index;
        const char* next;
    };
    const Case cases[] = {
        {"Usa1", "1", 0, "Usa2"},
        {"Desert4", "4", 3, "Desert5"},
        {"GreatWall8", "8", 7, "GreatWall9"},
        {"Russia9", "9", 8, "LevelSelect"},  // no tenth level
        {"Usa0", "0", std::nullopt, "LevelSelect"},
        {"Sandbox", "x", std::nullopt, "LevelSelect"},
        {"", "", std::nullopt, "LevelSelect"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level_scene::LevelDigit(c.scene), c.digit) << c.scene;
        EXPECT_EQ(level_scene::LevelIndex(c.scene), c.index) << c.scene;
        EXPECT_EQ(level_scene::NextLevel(c.scene), c.next) << c.scene;
    }
}
