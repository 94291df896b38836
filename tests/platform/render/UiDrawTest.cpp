/*
 * Lays UI objects out on canvases of one unit per pixel, renders frames and checks screen pixels,
 * so positions given to boxes on the canvas double as pixel coordinates. Box, MakeCanvas and Plain
 * build the scene, world.Frame draws it, and Pixel or RedPixels reads the result, so a change
 * needs a new frame before it can be seen. The text tests mostly measure inked pixels instead of
 * probing points, as the exact shape of letters depends on the font.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "platform/render/RenderAssets.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/MachineNeeds.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// A canvas of one unit per pixel over the camera's picture.
class UiDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        canvas = &MakeCanvas(0);
    }
    Canvas& MakeCanvas(int order) {
        auto& c = world.CreateGameObject("Canvas").AddComponent<Canvas>();
        c.scaleMode = CanvasScaleMode::ConstantPixelSize;
        c.sortingOrder = order;
        return c;
    }
    // A UI object with its bottom-left corner at (x, y) pixels.
    GameObject& Box(float x, float y, float w, float h, Transform* parent = nullptr) {
        auto& o = world.CreateGameObject("Box", parent ? parent : &canvas->transform());
        auto& rt = o.AddComponent<RectTransform>();
        // Coinciding anchors make sizeDelta the whole size. Without a parent x and y count from
        // the canvas's bottom-left corner, with one from the parent's centre: (-50, -20) in a
        // window centred on (70, 50) lands on (20, 30).
        rt.anchorMin = rt.anchorMax = parent ? Vector2{0.5f, 0.5f} : Vector2{0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }
    Image& Plain(GameObject& o, Color c) {
        auto& image = o.AddComponent<Image>();
        image.color = c;
        return image;
    }
    Color Pixel(int x, int y) const { return renderer->ReadPixel(x, y); }
    Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, ImagesFillTheirRectsOverTheWorld) {
    AddSprite(Square(kGreen, 100), {0, 0, 0});  // the whole screen
    Plain(Box(20, 20, 40, 30), kRed);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(21, 21), kRed));
    EXPECT_TRUE(Near(Pixel(58, 48), kRed));
    EXPECT_TRUE(Near(Pixel(62, 35), kGreen));
    EXPECT_TRUE(Near(Pixel(40, 52), kGreen));
    EXPECT_EQ(renderer->stats().uiElements, 1);
}

TEST_F(UiDrawTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Plain(Box(10, 10, 50, 50), kRed);
    Plain(Box(30, 10, 50, 50), kGreen);
    Canvas& over = MakeCanvas(1);
    // Box would anchor a child at its parent's centre; here the corner is wanted, so that (70, 10)
    // is a screen position. The square covers x 70..90 and overlaps the green one, which ends at
    // 80.
    auto& top = world.CreateGameObject("Top", &over.transform());
    auto& rt = top.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {70, 10};
    rt.sizeDelta = {20, 20};
    Plain(top, {1, 1, 1, 1});
    // Puts the second canvas ahead of the first among the siblings, so that sibling order cannot
    // be what brings it on top.
    over.transform().SetSiblingIndex(0);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(20, 30), kRed));
    EXPECT_TRUE(Near(Pixel(40, 30), kGreen));
    EXPECT_TRUE(Near(Pixel(75, 15), {1, 1, 1, 1}));
    // Sorting order decides, not creation: lower the second canvas under the first.
    over.sortingOrder = -1;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(75, 15), kGreen));
}

TEST_F(UiDrawTest, HiddenGraphicsAreNotDrawn) {
    Plain(Box(10, 10, 30, 30), kRed).SetEnabled(false);
    auto& parent = Box(60, 10, 60, 60);
    Plain(Box(0, 0, 20, 20, &parent.transform()), kRed);
    parent.SetActive(false);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(20, 20), kSky));
    EXPECT_TRUE(Near(Pixel(90, 40), kSky));
    EXPECT_EQ(renderer->stats().uiElements, 0);
}

// Darker while held, grey and faded while it cannot be used, with its label; for buttons and
// toggles alike.
TEST_F(UiDrawTest, ControlsLookPressedAndGreyedWhenNotInteractable) {
    // A greyed control is also see-through. Black has equal channels, so what shines through adds
    // nothing to the spread measured below.
    camera->backgroundColor = {0, 0, 0, 1};
    for (bool toggle : {false, true}) {
        SCOPED_TRACE(toggle ? "toggle" : "button");
        auto& o = Box(20, 20, 60, 60);
        Plain(o, kRed);
        Plain(Box(0, 0, 10, 10, &o.transform()), {1, 1, 0, 1});  // its label, at the centre
        // The cast gives both arms of the conditional one type, as Toggle* and Button* do not
        // convert to each other.
        Selectable* control = toggle ? static_cast<Selectable*>(&o.AddComponent<Toggle>()) : &o.AddComponent<Button>();
        // Draws first and reads after, so a look shows the control's state at the call. (25, 25)
        // is the control's own picture, (55, 55) the label, which covers 50..60.
        auto look = [&] {
            world.Frame(1 / 60.f);
            return std::make_pair(Pixel(25, 25), Pixel(55, 55));
        };
        // Distance from grey: 1 for pure red or yellow, 0 when the three channels are equal.
        auto spread = [](Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };

        auto [normal, normalLabel] = look();
        EXPECT_TRUE(Near(normal, kRed));
        EXPECT_TRUE(Near(normalLabel, {1, 1, 0, 1}));

        PointerEventData finger;
        finger.pointerId = 0;
        control->OnPointerDown(finger);
        auto [pressed, pressedLabel] = look();
        EXPECT_LT(pressed.r, normal.r - 0.15f) << Describe(pressed);
        EXPECT_LT(pressedLabel.g, normalLabel.g - 0.15f) << Describe(pressedLabel);
        control->OnPointerUp(finger);
        EXPECT_TRUE(Near(look().first, kRed));

        control->SetInteractable(false);
        auto [greyed, greyedLabel] = look();
        EXPECT_LT(spread(greyed), spread(normal) * 0.5f) << Describe(greyed);
        EXPECT_LT(spread(greyedLabel), spread(normalLabel) * 0.5f) << Describe(greyedLabel);
        world.DestroyImmediate(o);
    }
}

// The paged scroller's window: what lies under a mask shows only inside it, masks inside masks
// show their overlap, and a picture cut by the edge shows its inner part unsquashed.
TEST_F(UiDrawTest, AMaskShowsItsChildrenOnlyInsideItsRect) {
    // Covers x 40..100 and y 20..80. It has no picture of its own, so it adds nothing to the
    // element count.
    auto& window = Box(40, 20, 60, 60);
    window.AddComponent<RectMask2D>();
    auto& row = Box(-60, -60, 120, 120, &window.transform());  // from -20 to 100 across the screen
    Plain(row, kRed);
    auto& outside = Box(60, 0, 10, 10, &window.transform());  // wholly beside the window
    Plain(outside, kGreen);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(41, 21), kRed));
    EXPECT_TRUE(Near(Pixel(98, 78), kRed));
    EXPECT_TRUE(Near(Pixel(38, 50), kSky));
    EXPECT_TRUE(Near(Pixel(102, 50), kSky));
    EXPECT_TRUE(Near(Pixel(70, 82), kSky));
    EXPECT_EQ(renderer->stats().uiElements, 1) << "the picture beside the window is not drawn at all";

    auto& inner = Box(-50, -20, 40, 40, &window.transform());  // 20..60 across, half out of the window
    inner.AddComponent<RectMask2D>();
    Plain(Box(-50, -50, 200, 200, &inner.transform()), kGreen);
    world.Frame(1 / 60.f);
    // The inner mask reaches from x 20 to 60 and the window from 40 to 100, so green may show only
    // from 40 to 60. (65, 45) is in the window alone and (30, 45) in the inner mask alone.
    EXPECT_TRUE(Near(Pixel(45, 45), kGreen));
    EXPECT_TRUE(Near(Pixel(65, 45), kRed));
    EXPECT_TRUE(Near(Pixel(30, 45), kSky));

    world.DestroyImmediate(inner);
    world.DestroyImmediate(outside);
    // Left half red, right half green; 80 wide from x = 0 under a window from 40: the green half.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) px.insert(px.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255});
    auto halves = Sprite::Create(Texture::FromPixels(8, 4, px), {0.5f, 0.5f}, 1);
    // The loader is set statically and would outlive the test, so it answers only for the test's
    // path and InstallLoaders follows once the frame is drawn.
    Resources::SetLoader<Sprite>([halves](const std::string& path) { return path == "test/halves" ? halves : nullptr; });
    auto& picture = *row.GetComponent<Image>();
    picture.sprite = "test/halves";
    // The row was red, and a red tint would turn the green half black.
    picture.color = {1, 1, 1, 1};
    // From the window's centre (70, 50) this gives x 0..80, with the colours meeting at 40 where
    // the window begins. Were the whole picture squeezed into the visible 40..80, (50, 50) would
    // be red.
    row.GetComponent<RectTransform>()->anchoredPosition = {-70, -30};
    row.GetComponent<RectTransform>()->sizeDelta = {80, 60};
    world.Frame(1 / 60.f);
    RenderAssets::InstallLoaders();
    EXPECT_TRUE(Near(Pixel(50, 50), kGreen)) << Describe(Pixel(50, 50));
    EXPECT_TRUE(Near(Pixel(76, 50), kGreen)) << Describe(Pixel(76, 50));
    EXPECT_TRUE(Near(Pixel(30, 50), kSky));
}

class UiTextTest : public UiDrawTest {
protected:
    void SetUp() override {
        UiDrawTest::SetUp();
        if (RenderAssets::defaultFontName().empty())
            SKIP_OR_FAIL_UNDER_CI("the build found no font: install fonts-sil-andika (tools/deps.sh)");
    }
    // Rows count from the bottom, so top is the largest y. The starting values are the wrong way
    // round on purpose: the first red pixel sets both, and with no ink top stays below bottom.
    struct Ink {
        int count = 0;
        float meanX = 0;
        int top = -1, bottom = kHeight;
    };
    // The red pixels inside a region.
    Ink RedPixels(int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> px = Frame();
        Ink ink;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
                // Keeps strongly red pixels without much blue, which drops the faint edges of
                // letters. Green is not looked at, so yellow would count as well.
                if (p[0] <= 128 || p[2] >= 128) continue;
                ++ink.count;
                ink.meanX += static_cast<float>(x);
                ink.top = std::max(ink.top, y);
                ink.bottom = std::min(ink.bottom, y);
            }
        if (ink.count) ink.meanX /= static_cast<float>(ink.count);
        return ink;
    }
};

TEST_F(UiTextTest, LabelsAreDrawnInTheirColourAndPlacedByAlignment) {
    auto& o = Box(10, 30, 140, 60);
    auto& text = o.AddComponent<Text>();
    text.text = "Hi";
    text.fontSize = 30;
    text.color = kRed;
    float previousX = -1;
    for (TextAnchor a : {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight}) {
        text.alignment = a;
        world.Frame(1 / 60.f);
        Ink inside = RedPixels(10, 30, 150, 90);
        EXPECT_GT(inside.count, 60) << "the letters are drawn";
        EXPECT_EQ(RedPixels(0, 0, kWidth, kHeight).count, inside.count) << "nothing outside the box";
        if (previousX >= 0) {
            EXPECT_GT(inside.meanX, previousX + 20) << "left, centre and right move the label along";
        }
        EXPECT_NEAR((inside.top + inside.bottom) / 2.0f, 60, 4) << "the middle anchors centre it vertically";
        previousX = inside.meanX;
    }
    // Twice the canvas scale, twice the letters.
    text.alignment = TextAnchor::LowerLeft;
    world.Frame(1 / 60.f);
    int small = RedPixels(0, 0, kWidth, kHeight).count;
    canvas->constantScaleFactor = 2;
    // Halved size and position keep the box at 10..150 by 30..90 on the screen, so only the
    // letters grow. Twice as wide and high is four times the ink, and the tolerance accepts three
    // to five times.
    o.GetComponent<RectTransform>()->sizeDelta = {70, 30};
    o.GetComponent<RectTransform>()->anchoredPosition = {5, 15};
    world.Frame(1 / 60.f);
    EXPECT_NEAR(RedPixels(0, 0, kWidth, kHeight).count, 4 * small, small);
}

TEST_F(UiTextTest, LongLinesWrapInsideTheBox) {
    auto& o = Box(10, 10, 70, 100);
    auto& text = o.AddComponent<Text>();
    text.text = "one two three four";
    text.fontSize = 16;
    text.color = kRed;
    // A box wide enough for the whole text gives the one-line height to compare with; afterwards
    // it is narrowed to end at x 80.
    o.GetComponent<RectTransform>()->sizeDelta = {150, 100};
    world.Frame(1 / 60.f);
    Ink oneLine = RedPixels(0, 0, kWidth, kHeight);
    o.GetComponent<RectTransform>()->sizeDelta = {70, 100};
    world.Frame(1 / 60.f);
    Ink wrapped = RedPixels(0, 0, kWidth, kHeight);
    // Rules out an empty picture, for which the check for letters right of the box would pass.
    EXPECT_GT(wrapped.count, 20);
    EXPECT_EQ(RedPixels(80, 0, kWidth, kHeight).count, 0) << "no letter right of the box";
    EXPECT_GT(wrapped.top - wrapped.bottom, (oneLine.top - oneLine.bottom) + 12) << "a second line below the first";
    EXPECT_EQ(wrapped.top, oneLine.top) << "the first line stays at the top";
}

}  // namespace

TEST_F(UiDrawTest, ATurnedObjectIsDrawnTurnedAboutItsPivotWithWhatIsInsideIt) {
    // A wheel of 40 x 10 pixels pivoting on its left end at (80, 60), with a marker inside its
    // right end: turned a quarter, both point up.
    GameObject& wheel = Box(80, 60, 40, 10);
    // Replaces the corner pivot set by Box, so the wheel spans x 80..120 and y 55..65.
    wheel.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Plain(wheel, kRed);
    GameObject& marker = Box(15, -5, 4, 4, &wheel.transform());
    Plain(marker, kGreen);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(110, 60), kRed));
    EXPECT_TRUE(Near(Pixel(80, 90), kSky));
    wheel.transform().SetLocalRotation(90);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(Pixel(110, 60), kSky)) << Describe(Pixel(110, 60));
    EXPECT_TRUE(Near(Pixel(80, 85), kRed)) << Describe(Pixel(80, 85));
    // Unturned, the marker covers x 115..119 and y 55..59, which is 35..39 right of the pivot and
    // 1..5 below it. A quarter turn anticlockwise makes that 35..39 above and 1..5 to the right: x
    // 81..85, y 95..99.
    EXPECT_TRUE(Near(Pixel(83, 97), kGreen)) << Describe(Pixel(83, 97));
}
