// Rects that keep their shape at any shape of window, and a row that stays centred when some of
// it goes.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UI.h"

using namespace engine;
using engine::testing::ExpectRect;
using engine::testing::UiWorld;

namespace {

// One layout case for a fitter with ratio 2. The parent is off the origin, so a result that
// forgets the parent's position fails.
struct FitCase {
    AspectMode mode;
    Vector2 area;  // the parent's size
    Rect expected;  // in the parent, whose bottom-left corner is at (100, 50)
};

class Fitter : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitter, KeepsTheShapeInsideOrOverItsParentCentred) {
    const FitCase c = GetParam();
    UiWorld ui;
    GameObject& area = ui.Box("Area", {100, 50}, c.area);
    GameObject& card = ui.Box("Card", {7, 9}, {10, 10}, &area);  // placed anywhere: the fitter centres it
    auto& fitter = card.AddComponent<AspectRatioFitter>();
    fitter.aspectMode = c.mode;
    // Width over height. In a 400x100 parent the height allows 200x100, centred at x = 100 + (400
    // - 200) / 2 = 200, with y staying at 50.
    fitter.aspectRatio = 2.0f;
    UI::LayOut(ui.world);
    ExpectRect(card.GetComponent<RectTransform>()->ScreenRect(), c.expected);
}

// Enveloping takes the larger candidate, so the card may stick out of its parent. In a 100x400
// parent, height 400 asks for width 800, and the left edge is 100 - (800 - 100) / 2 = -250.
INSTANTIATE_TEST_SUITE_P(
    Modes, Fitter,
    ::testing::Values(FitCase{AspectMode::FitInParent, {400, 100}, {200, 50, 200, 100}},    // a wide parent: the height limits
                      FitCase{AspectMode::FitInParent, {100, 400}, {100, 225, 100, 50}},    // a tall one: the width limits
                      FitCase{AspectMode::EnvelopeParent, {400, 100}, {100, 0, 400, 200}},  // covers it, cut above and below
                      FitCase{AspectMode::EnvelopeParent, {100, 400}, {-250, 50, 800, 400}}));

TEST(Fitter, FollowsAResizeAndNestedFittersAgree) {
    UiWorld ui;
    Canvas& c = *ui.canvas->GetComponent<Canvas>();
    // The canvas scale differs from 1 at sizes other than the reference one, while the expected
    // rects are in window pixels. The fitters must therefore give the same shape whatever the
    // scale.
    c.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 0.5f;
    GameObject& outer = ui.world.CreateGameObject("Outer", &ui.canvas->transform());
    outer.AddComponent<RectTransform>();
    auto& f1 = outer.AddComponent<AspectRatioFitter>();
    f1.aspectMode = AspectMode::FitInParent;
    f1.aspectRatio = 1.0f;
    GameObject& inner = ui.world.CreateGameObject("Inner", &outer.transform());
    inner.AddComponent<RectTransform>();
    auto& f2 = inner.AddComponent<AspectRatioFitter>();
    f2.aspectMode = AspectMode::FitInParent;
    f2.aspectRatio = 2.0f;
    // At 720x1280 the side is 720: the outer square sits at (0, 280), and the inner rect is
    // 720x360 at (0, 460). The inner fitter depends on the outer one's new size, so one LayOut
    // call must settle the parent before the child.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        UI::LayOut(ui.world);
        const float side = static_cast<float>(std::min(w, h));
        ExpectRect(outer.GetComponent<RectTransform>()->ScreenRect(), {(w - side) / 2, (h - side) / 2, side, side});
        ExpectRect(inner.GetComponent<RectTransform>()->ScreenRect(), {(w - side) / 2, (h - side / 2) / 2, side, side / 2});
    }
    // The screen size is static, so it is set back for the tests that follow.
    Screen::SetSize(1280, 720);
}

TEST(Fitter, OneSideCanFollowTheOther) {
    UiWorld ui;
    GameObject& bar = ui.Box("Bar", {0, 0}, {300, 10});
    auto& fitter = bar.AddComponent<AspectRatioFitter>();
    fitter.aspectMode = AspectMode::WidthControlsHeight;
    // The height given to the box, 10, is replaced by 300 / 3 = 100.
    fitter.aspectRatio = 3.0f;
    UI::LayOut(ui.world);
    ExpectRect(bar.GetComponent<RectTransform>()->ScreenRect(), {0, 0, 300, 100});
    fitter.aspectMode = AspectMode::HeightControlsWidth;
    // Now the width of 5 is the ignored side: 50 * 3 = 150.
    bar.GetComponent<RectTransform>()->sizeDelta = {5, 50};
    UI::LayOut(ui.world);
    ExpectRect(bar.GetComponent<RectTransform>()->ScreenRect(), {0, 0, 150, 50});
}

TEST(Row, LinesUpItsShownChildrenCentred) {
    UiWorld ui;
    GameObject& row = ui.Box("Row", {0, 0}, {1000, 40});
    row.AddComponent<HorizontalLayoutGroup>().spacing = 10;
    std::vector<GameObject*> dots;
    // The last dot is wider than the others, so a row that assumed equal widths would put it
    // wrong.
    for (int i = 0; i < 4; ++i) dots.push_back(&ui.Box("Dot" + std::to_string(i), {0, 0}, {i == 3 ? 60.0f : 40.0f, 40}, &row));
    UI::LayOut(ui.world);
    // 40 + 40 + 40 + 60 wide and three gaps: 210, centred on 500.
    const float lefts[] = {395, 445, 495, 545};
    // The row starts at 500 - 210 / 2 = 395, and each next left edge adds the previous width and
    // the gap of 10. The last dot ends at 605, as far from 500 as the start.
    for (int i = 0; i < 4; ++i) ExpectRect(dots[static_cast<size_t>(i)]->GetComponent<RectTransform>()->ScreenRect(), {lefts[i], 0, i == 3 ? 60.0f : 40.0f, 40});
    dots[0]->SetActive(false);
    ui.world.Destroy(*dots[3]);
    ui.Frame();
    // The hidden dot and the destroyed one take up neither width nor gap. What remains is 40 + 10
    // + 40 = 90, starting at 500 - 45 = 455.
    ExpectRect(dots[1]->GetComponent<RectTransform>()->ScreenRect(), {455, 0, 40, 40});
    ExpectRect(dots[2]->GetComponent<RectTransform>()->ScreenRect(), {505, 0, 40, 40});
}

}  // namespace
