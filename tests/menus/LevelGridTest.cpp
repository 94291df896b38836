// The level grid: the picture of each level from the progress record, and every level not yet
// passed pressable, whatever the scene set.
#include "MenuWorld.h"
#include "menus/LevelSelectManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/PreferenceKeys.h"

namespace menu_test {
namespace {

// Nine buttons that start not pressable, so the grid's own enabling shows.
json Grid() {
    json buttons = json::array(), refs = json::array();
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "Level" + std::to_string(i);
        buttons.push_back({{"name", name},
                           {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}, {"interactable", false}}}}});
        refs.push_back({{"ref", "Grid/" + name}});
    }
    return {{"name", "Grid"},
            {"components", {{{"type", "LevelSelectManager"}, {"levelButtons", refs}, {"levelPassed", "passed"}, {"levelNext", "next"},
                             {"levelPending", "pending"}}}},
            {"children", buttons}};
}

struct GridCase {
    std::string name;
    std::vector<int> passed;      // levels 1 to 9
    std::string pictures;         // per level: P passed, N next, - pending
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class LevelGrid : public MenuWorld, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LevelGrid, ShowsPassedNextAndPendingAndLetsEveryLevelNotPassedBePressed) {
    const GridCase c = GetParam();
    { UserData maker; }
    for (int level : c.passed) UserData::instance->UnlockLevel("Desert", level - 1);
    UserData::instance->UnlockLevel("Usa", 0);  // another world's progress stays its own
    UserData::instance = nullptr;               // read back from the file by the hub
    PlayerPrefs::SetString(prefs::SelectedTheme, "Desert");
    SetBuild({Menu("MainMenu"), Menu("LevelSelect", json::array({Grid()}))});
    Open("LevelSelect");
    std::string shown;
    for (int i = 1; i <= 9; ++i) {
        GameObject* button = world.Find("Level" + std::to_string(i));
        const std::string& sprite = button->GetComponent<Image>()->sprite;
        shown += sprite == "passed" ? 'P' : sprite == "next" ? 'N' : sprite == "pending" ? '-' : '?';
        const bool passed = std::find(c.passed.begin(), c.passed.end(), i) != c.passed.end();
        EXPECT_EQ(button->GetComponent<Button>()->interactable(), !passed) << "level " << i << ": a passed one keeps the scene's state";
    }
    EXPECT_EQ(shown, c.pictures);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelGrid,
                         ::testing::Values(GridCase{"Nothing", {}, "N--------"}, GridCase{"OneAndTwo", {1, 2}, "PPN------"},
                                           GridCase{"OneTwoAndFive", {1, 2, 5}, "PPN-P----"},
                                           GridCase{"AllNine", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "PPPPPPPPP"},
                                           GridCase{"OnlyTheLast", {9}, "N-------P"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace menu_test
