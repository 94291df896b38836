#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace engine;
using engine::testing::UiWorld;

namespace {

std::vector<std::string> NamesAt(Vector2 p) {
    std::vector<std::string> out;
    for (GameObject* o : UI::RaycastAll(p)) out.push_back(o->name());
    return out;
}

using Names = std::vector<std::string>;

TEST(Raycast, LaterSiblingsAndDeeperChildrenAreOnTop) {
    UiWorld ui;
    GameObject& back = ui.Box("Back", {0, 0}, {1280, 720});
    GameObject& b = ui.Box("B", {100, 100}, {200, 200}, &back);
    ui.Box("D", {50, 50}, {50, 50}, &b);  // 150..200 on screen
    ui.Box("C", {150, 150}, {200, 200}, &back);
    EXPECT_EQ(NamesAt({170, 170}), (Names{"C", "D", "B", "Back"}));  // C, then B's child over B
    EXPECT_EQ(NamesAt({120, 120}), (Names{"B", "Back"}));
    EXPECT_EQ(NamesAt({330, 330}), (Names{"C", "Back"}));
    EXPECT_EQ(NamesAt({2000, 10}), Names{});
    // Moving B to the end of its siblings puts it, and its child, over C.
    b.transform().SetAsLastSibling();
    EXPECT_EQ(NamesAt({170, 170}), (Names{"D", "B", "C", "Back"}));
}

TEST(Raycast, CanvasesAreHitBySortOrder) {
    UiWorld ui;
    GameObject& top = ui.MakeCanvas("Overlay", 5);
    ui.Box("Low", {0, 0}, {100, 100});
    ui.Box("High", {0, 0}, {100, 100}, &top);
    GameObject& under = ui.MakeCanvas("Under", -1);
    ui.Box("Lowest", {0, 0}, {100, 100}, &under);
    EXPECT_EQ(NamesAt({50, 50}), (Names{"High", "Low", "Lowest"}));
}

TEST(Raycast, OnlyLiveGraphicsThatAreTargetsCatchPointers) {
    UiWorld ui;
    ui.Box("Shown", {0, 0}, {100, 100});
    ui.Box("NotATarget", {0, 0}, {100, 100}).GetComponent<Image>()->raycastTarget = false;
    ui.Box("Hidden", {0, 0}, {100, 100}).SetActive(false);
    GameObject& hiddenParent = ui.Box("HiddenParent", {0, 0}, {100, 100});
    ui.Box("UnderHidden", {0, 0}, {100, 100}, &hiddenParent);
    hiddenParent.SetActive(false);
    ui.Box("ImageOff", {0, 0}, {100, 100}).GetComponent<Image>()->SetEnabled(false);
    auto& bare = ui.world.CreateGameObject("NoGraphic", &ui.canvas->transform()).AddComponent<RectTransform>();
    bare.sizeDelta = {5000, 5000};
    GameObject& label = ui.Box("Label", {0, 0}, {100, 100});
    label.GetComponent<Image>()->SetEnabled(false);
    label.AddComponent<Text>().text = "Go";  // a text is a graphic too
    GameObject& off = ui.MakeCanvas("OffCanvas", 9);
    ui.Box("OnOffCanvas", {0, 0}, {100, 100}, &off);
    off.GetComponent<Canvas>()->SetEnabled(false);
    GameObject& outside = ui.world.CreateGameObject("NoCanvas");
    outside.AddComponent<RectTransform>().sizeDelta = {5000, 5000};
    outside.AddComponent<Image>();
    EXPECT_EQ(NamesAt({50, 50}), (Names{"Label", "Shown"}));
}

// Balloons stacked under a finger over a panel: every one of them is hit, the topmost first, and
// what a mask hides is not hit at all.
TEST(Raycast, EveryObjectUnderThePointIsHitAndMasksCutWhatIsHidden) {
    UiWorld ui;
    GameObject& panel = ui.Box("Panel", {0, 0}, {1280, 720});
    for (const char* name : {"Balloon1", "Balloon2", "Balloon3"}) ui.Box(name, {200, 200}, {100, 100}, &panel);
    EXPECT_EQ(NamesAt({250, 250}), (Names{"Balloon3", "Balloon2", "Balloon1", "Panel"}));

    GameObject& window = ui.Box("Window", {600, 100}, {200, 200});
    window.AddComponent<RectMask2D>();
    GameObject& row = ui.Box("Row", {-300, 0}, {800, 200}, &window);  // 300..1100 on screen
    ui.Box("Inside", {350, 50}, {50, 50}, &row);                        // 650..700
    ui.Box("Beside", {50, 50}, {50, 50}, &row);                         // 350..400: outside the window
    EXPECT_EQ(NamesAt({660, 160}), (Names{"Inside", "Row", "Window", "Panel"}));
    EXPECT_EQ(NamesAt({360, 160}), Names{"Panel"});
    EXPECT_EQ(NamesAt({900, 150}), Names{"Panel"});
    window.GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(NamesAt({360, 160}), (Names{"Beside", "Row", "Panel"}));
}

TEST(UiTargets, ResolveTheActiveUiObjectOfANameToItsCentre) {
    UiWorld ui;
    ui.world.CreateGameObject("GasPedal");  // not UI: skipped
    GameObject& hidden = ui.Box("GasPedal", {0, 0}, {10, 10});
    hidden.SetActive(false);
    ui.Box("GasPedal", {100, 40}, {80, 120});
    EXPECT_EQ(UI::ScreenCentreOf("GasPedal"), Vector2(140, 100));
    EXPECT_EQ(UI::ScreenCentreOf("JumpButton"), std::nullopt);
    ui.world.Destroy(*UI::FindActive("GasPedal"));
    EXPECT_EQ(UI::ScreenCentreOf("GasPedal"), std::nullopt);  // going at the end of the frame
}

// Pages of a scroller each with a button of the same name: a script's "ui:SelectButton" presses the
// one on the page shown, not one hidden beside the window or off the screen.
TEST(UiTargets, ThePageShownWinsOverHiddenOnesOfTheSameName) {
    UiWorld ui;
    GameObject& window = ui.Box("Window", {100, 100}, {400, 300});
    window.AddComponent<RectMask2D>();
    ui.Box("SelectButton", {-90, 10}, {100, 50}, &window);   // on the screen, left of the window
    ui.Box("SelectButton", {150, 10}, {100, 50}, &window);   // inside
    ui.Box("SelectButton", {1500, 10}, {100, 50});           // off the screen, outside the window
    EXPECT_EQ(UI::ScreenCentreOf("SelectButton"), Vector2(300, 135));
    window.GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(UI::ScreenCentreOf("SelectButton"), Vector2(60, 135));  // unmasked, the first one shows
}

}  // namespace
