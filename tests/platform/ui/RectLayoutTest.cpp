/*
 * Checks how a rect's place on screen comes from the canvas scale, its anchors and its parents'
 * scales. The first tests derive the canvas scale from a screen size; the rest put rects under a
 * canvas and compare their screen rects in pixels, with y growing upward. ScreenRect answers at
 * once after a change, while transform positions are compared only after a Frame has run. Since
 * the screen size is set statically rather than per world, tests set it before they measure, and
 * some put 1280 x 720 back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiWorld.h"

using namespace engine;
using engine::testing::ExpectRect;
using engine::testing::UiWorld;

namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The scale mode is not set here, so the test also relies on a new Canvas scaling with the screen
// by default.
TEST_P(CanvasScale, FollowsTheScreenAgainstTheReferenceResolution) {
    World world;
    Screen::SetSize(GetParam().width, GetParam().height);
    Canvas& c = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(c.scaleFactor(), GetParam().expected, 1e-4f);
    // The canvas size is in canvas units, screen pixels divided by the scale: 1920 pixels at 1.5
    // are 1280 units.
    EXPECT_NEAR(c.size().x, static_cast<float>(GetParam().width) / GetParam().expected, 1e-2f);
}

// A match of 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean, not their
// average. 640 x 1440 shows the difference: the ratios 0.5 and 2 give sqrt(0.5 * 2) = 1, where an
// average would give 1.25.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, 0, 1}, ScaleCase{2560, 1440, 0.5f, 2},
                                           ScaleCase{1920, 720, 0, 1.5f}, ScaleCase{1920, 720, 1, 1},
                                           ScaleCase{1920, 720, 0.5f, std::sqrt(1.5f)},
                                           ScaleCase{640, 1440, 0.5f, 1}));

// Expanded, a canvas is the reference resolution grown along one side to the screen's shape, so a
// layout made for the reference fits whole on any screen.
TEST(CanvasScale, ExpandedItIsNeverSmallerThanTheReference) {
    struct Shape {
        int width, height;
        Vector2 size;
    };
    // The smaller of the two ratios wins. For 2520 x 1080 they are 1.97 and 1.5, so the scale is
    // 1.5 and the canvas 1680 x 720; for 1080 x 1920 the width decides, at 0.84.
    for (Shape s : {Shape{1280, 720, {1280, 720}}, Shape{2520, 1080, {1680, 720}}, Shape{1024, 768, {1280, 960}},
                    Shape{1080, 1920, {1280, 2275.56f}}, Shape{640, 360, {1280, 720}}}) {
        World world;
        Screen::SetSize(s.width, s.height);
        Canvas& c = world.CreateGameObject("Canvas").AddComponent<Canvas>();
        c.referenceResolution = {1280, 720};
        c.screenMatchMode = ScreenMatchMode::Expand;
        EXPECT_NEAR(c.size().x, s.size.x, 0.01f) << s.width << "x" << s.height;
        EXPECT_NEAR(c.size().y, s.size.y, 0.01f) << s.width << "x" << s.height;
    }
    Screen::SetSize(1280, 720);
}

TEST(CanvasScale, ConstantModeIgnoresTheScreen) {
    World world;
    Screen::SetSize(2560, 1440);
    Canvas& c = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.constantScaleFactor = 3;
    EXPECT_EQ(c.scaleFactor(), 3.0f);
}

struct AnchorCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // on a 1280 x 720 canvas at scale 1
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectInsideItsParent) {
    UiWorld ui;
    const AnchorCase& c = GetParam();
    auto& rt = ui.world.CreateGameObject("E", &ui.canvas->transform()).AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.ScreenRect(), c.expected);
}

// The size is sizeDelta plus the span between the anchors, and the pivot sits at anchoredPosition
// from the anchors. For "stretched_with_margins" that is 1280 - 20 by 720 - 40; the centred pivot
// at (640, 360) less half of 1260 x 680 gives the corner (10, 20).
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(
        AnchorCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        AnchorCase{"bottom_left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        AnchorCase{"top_right_inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        AnchorCase{"pivot_top_left_at_centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310, 100, 50}},
        AnchorCase{"stretched_with_margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        AnchorCase{"bottom_bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 80}, {0, 5, 1280, 80}},
        AnchorCase{"stretched_off_centre_pivot", {0, 0}, {1, 1}, {0, 0}, {30, 0}, {0, 0}, {30, 0, 1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayout, CanvasScaleAndParentScaleCarryDown) {
    UiWorld ui;
    ui.canvas->GetComponent<Canvas>()->constantScaleFactor = 2;  // 640 x 360 canvas units
    EXPECT_EQ(ui.Box("Corner", {10, 10}, {50, 50}).GetComponent<RectTransform>()->ScreenRect(), (Rect{20, 20, 100, 100}));

    ui.canvas->GetComponent<Canvas>()->constantScaleFactor = 1;
    // Made without Box to keep the default anchors and pivot, which are central: 400 x 200 at half
    // scale shrinks about (640, 360) to 200 x 100 at (540, 310).
    GameObject& panel = ui.world.CreateGameObject("Panel", &ui.canvas->transform());
    auto& p = panel.AddComponent<RectTransform>();
    p.sizeDelta = {400, 200};
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& child = ui.world.CreateGameObject("Child", &panel.transform()).AddComponent<RectTransform>();
    child.anchorMin = child.anchorMax = child.pivot = {1, 1};
    child.sizeDelta = {100, 100};
    child.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(p.ScreenRect(), {540, 310, 200, 100});
    // The child's pivot is the panel's top-right corner; it spans 100 units at a quarter scale.
    ExpectRect(child.ScreenRect(), {715, 385, 25, 25});
    // rect() is in the child's own units, measured from its pivot, so neither scale shows in it.
    EXPECT_EQ(child.rect(), (Rect{-100, -100, 100, 100}));
}

TEST(RectLayout, FollowsAScreenResize) {
    UiWorld ui;
    Canvas& c = *ui.canvas->GetComponent<Canvas>();
    // The canvas of a UiWorld has a constant scale, so it would ignore the resize without this.
    c.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1280, 720};
    auto& rt = *ui.Box("Button", {100, 100}, {200, 100}).GetComponent<RectTransform>();
    Screen::SetSize(2560, 1440);
    ExpectRect(rt.ScreenRect(), {200, 200, 400, 200});
    Screen::SetSize(1280, 720);
}

TEST(RectLayout, TransformsHoldTheScreenPositionOfThePivot) {
    UiWorld ui;
    GameObject& box = ui.Box("Box", {100, 50}, {20, 20});
    auto& rt = *box.GetComponent<RectTransform>();
    // Moving the pivot leaves anchoredPosition alone, so the box shifts by half its size and its
    // centre lands on (100, 50).
    rt.pivot = {0.5f, 0.5f};
    ui.Frame();
    EXPECT_EQ(ui.canvas->transform().position(), Vector3(640, 360, 0));
    EXPECT_EQ(box.transform().position(), Vector3(100, 50, 0));
    ExpectRect(rt.ScreenRect(), {90, 40, 20, 20});

    // Code that moves the rect moves the object...
    rt.anchoredPosition = {200, 50};
    ui.Frame();
    EXPECT_EQ(box.transform().position(), Vector3(200, 50, 0));

    // ...and code (a tween) that moves the object moves the rect.
    box.transform().SetPosition({400, 300, 0});
    ExpectRect(rt.ScreenRect(), {390, 290, 20, 20});
    // The moved position already counts in ScreenRect; the frame writes it back into
    // anchoredPosition.
    ui.Frame();
    EXPECT_EQ(rt.anchoredPosition, Vector2(400, 300));
    EXPECT_EQ(box.transform().position(), Vector3(400, 300, 0));

    // A scale tween alone leaves the position where it is.
    box.transform().SetLocalScale({2, 2, 1});
    ui.Frame();
    EXPECT_EQ(rt.anchoredPosition, Vector2(400, 300));
    // Scaling works about the pivot: 20 units become 40 pixels, 20 to each side of (400, 300).
    ExpectRect(rt.ScreenRect(), {380, 280, 40, 40});
}

TEST(RectLayout, ChildrenMoveWithAParentMovedByCode) {
    UiWorld ui;
    GameObject& panel = ui.Box("Panel", {0, 0}, {300, 300});
    GameObject& icon = ui.Box("Icon", {10, 10}, {50, 50}, &panel);
    ui.Frame();
    panel.transform().SetPosition({100, 200, 0});
    ExpectRect(icon.GetComponent<RectTransform>()->ScreenRect(), {110, 210, 50, 50});
    ui.Frame();
    EXPECT_EQ(icon.transform().position(), Vector3(110, 210, 0));
}

}  // namespace
