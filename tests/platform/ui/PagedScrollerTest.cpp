#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"

using namespace engine;
using engine::testing::UiWorld;

namespace {

// A 1000 x 500 window at (140, 100) over five pages, each with a button in its middle, and a row of
// five indicator dots under it.
struct ScrollerScene {
    static constexpr int kPages = 5;
    static constexpr float kWidth = 1000;
    static constexpr Vector2 kCentre{640, 350};  // the middle of the window, where each page's button is

    ScrollerScene() {
        GameObject& window = ui.Box("Scroller", {140, 100}, {kWidth, 500});
        window.AddComponent<RectMask2D>();
        scroller = &window.AddComponent<PagedScroller>();
        GameObject& content = ui.world.CreateGameObject("Content", &window.transform());
        content.AddComponent<RectTransform>();
        for (int i = 0; i < kPages; ++i) {
            GameObject& page = ui.Box("Page" + std::to_string(i), {0, 0}, {10, 10}, &content);
            GameObject& b = ui.Box("Button" + std::to_string(i), {0, 0}, {200, 100}, &page);
            auto& rt = *b.GetComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
            rt.anchoredPosition = {0, 0};
            b.AddComponent<Button>().onClick.AddListener([this, i] { clicks.push_back(i); });
        }
        GameObject& dots = ui.Box("Dots", {540, 20}, {200, 40});
        for (int i = 0; i < kPages; ++i) ui.Box("Dot" + std::to_string(i), {i * 40.0f, 0}, {30, 30}, &dots).AddComponent<Toggle>();
        scroller->pagination = dots.transformRef();
        scroller->onPageChanged.AddListener([this](int page) { notices.push_back(page); });
        scroller->onPageSettled.AddListener([this](int page) { settled.push_back(page); });
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.Frame();
    }
    void Down(Vector2 p) { ui.Frame([=](InputState& s) { s.FingerDown(1, p); }); }
    void MoveTo(Vector2 p) { ui.Frame([=](InputState& s) { s.FingerMove(1, p); }); }
    void Up(Vector2 p) { ui.Frame([=](InputState& s) { s.FingerUp(1, p); }); }
    // Down, one move, held there `holdFrames` frames, and up where it stands.
    void Swipe(Vector2 from, Vector2 to, int holdFrames = 10) {
        Down(from);
        MoveTo(to);
        Frames(holdFrames);
        Up(to);
    }
    // Down, then the move and the up in the next frame: a quick flick.
    void Flick(Vector2 from, Vector2 to) {
        Down(from);
        ui.Frame([=](InputState& s) {
            s.FingerMove(1, to);
            s.FingerUp(1, to);
        });
    }
    void Key(KeyCode key) {
        ui.Frame([=](InputState& s) {
            s.KeyDown(key);
            s.KeyUp(key);
        });
    }
    Rect RectOf(int page) const { return scroller->page(page)->GetComponent<RectTransform>()->ScreenRect(); }
    Rect Window() const { return scroller->GetComponent<RectTransform>()->ScreenRect(); }
    bool DotOn(int i) const {
        return scroller->pagination->GetChild(static_cast<size_t>(i))->gameObject().GetComponent<Toggle>()->isOn();
    }
    int DotsShown() const {
        int shown = 0;
        for (Transform* t : scroller->pagination->children())
            if (t->gameObject().activeSelf() && !t->gameObject().destroyPending()) ++shown;
        return shown;
    }

    UiWorld ui;
    PagedScroller* scroller = nullptr;
    std::vector<int> clicks, notices, settled;
};

class PagedScrollerTest : public ::testing::Test, protected ScrollerScene {};
constexpr Vector2 kCentre = ScrollerScene::kCentre;
constexpr int kPages = ScrollerScene::kPages;

using Pages = std::vector<int>;

// Rects built through a few scalings agree to a small fraction of a pixel.
::testing::AssertionResult Same(const Rect& a, const Rect& b) {
    auto near = [](float x, float y) { return std::abs(x - y) < 1e-2f; };
    if (near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height))
        return ::testing::AssertionSuccess();
    auto text = [](const Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
               std::to_string(r.height) + ")";
    };
    return ::testing::AssertionFailure() << text(a) << " is not " << text(b);
}

TEST_F(PagedScrollerTest, PagesSitSideBySideOverTheWindow) {
    ui.Frame();
    EXPECT_EQ(scroller->pageCount(), kPages);
    EXPECT_EQ(scroller->currentPage(), 0);
    EXPECT_TRUE(Same(RectOf(0), Window()));
    EXPECT_TRUE(Same(RectOf(2), {140 + 2 * kWidth, 100, kWidth, 500}));
    EXPECT_TRUE(DotOn(0));
    EXPECT_FALSE(DotOn(1));
    // Only the window shows its pages: the next page's button, beside it, is not hit.
    EXPECT_EQ(UI::RaycastAll(kCentre).front()->name(), "Button0");
    EXPECT_TRUE(UI::RaycastAll({1140 + 500, 350}).empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(PagedScrollerTest, ADragFollowsTheFingerAndSnapsToTheNearestPage) {
    struct Case {
        float dx;
        int page;
    };
    // A third of a page and back; more than half; past the first page (it gives only a little).
    for (Case c : {Case{-300, 0}, Case{-600, 1}, Case{+300, 0}}) {
        SCOPED_TRACE(c.dx);
        scroller->GoToPageImmediately(0);
        notices.clear();
        Down(kCentre);
        MoveTo({kCentre.x + c.dx, kCentre.y});
        if (c.dx < 0) EXPECT_NEAR(scroller->position(), -c.dx / kWidth, 1e-4);
        else EXPECT_GT(scroller->position(), -PagedScrollerMotion::kOverscrollLimit - 1e-4);
        EXPECT_TRUE(scroller->isDragging());
        Frames(10);  // held still: no flick
        Up({kCentre.x + c.dx, kCentre.y});
        EXPECT_EQ(scroller->currentPage(), c.page);
        EXPECT_TRUE(scroller->isMoving());
        Frames(30);
        EXPECT_FLOAT_EQ(scroller->position(), static_cast<float>(c.page));
        EXPECT_TRUE(Same(RectOf(c.page), Window()));
        EXPECT_EQ(notices, c.page == 0 ? Pages{} : Pages{c.page});
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PagedScrollerTest, TheSnapEasesOnRealTimeEvenWhenTheGameIsPaused) {
    ui.Frame();
    Time::SetTimeScale(0);
    Swipe(kCentre, {kCentre.x - 600, kCentre.y});
    float before = scroller->position();
    ui.Frame();
    float after = scroller->position();
    EXPECT_GT(after, before);
    ui.Frame();
    EXPECT_GT(scroller->position() - after, 0.0f);
    EXPECT_LT(scroller->position() - after, after - before);  // easing out: slower towards the end
    int frames = 0;
    while (scroller->isMoving() && frames < 100) {
        ui.Frame();
        ++frames;
    }
    Time::SetTimeScale(1);
    EXPECT_NEAR(frames + 2, scroller->snapDuration / UiWorld::kFrame, 1.5);
    EXPECT_EQ(settled, Pages{1});
}

TEST_F(PagedScrollerTest, AFlickTurnsOnePage) {
    struct Case {
        int from;
        float dx;
        int page;
    };
    for (Case c : {Case{0, -150, 1}, Case{2, +150, 1}, Case{1, -600, 2}, Case{0, +150, 0}, Case{4, -150, 4}}) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.dx));
        scroller->GoToPageImmediately(c.from);
        Flick(kCentre, {kCentre.x + c.dx, kCentre.y});
        EXPECT_EQ(scroller->currentPage(), c.page);
        Frames(30);
    }
    // The same short way, let go after holding still, is no flick.
    scroller->GoToPageImmediately(0);
    Swipe(kCentre, {kCentre.x - 150, kCentre.y});
    EXPECT_EQ(scroller->currentPage(), 0);
}

TEST_F(PagedScrollerTest, ItStartsOnTheStartingPage) {
    scroller->SetStartingPage(3);
    EXPECT_EQ(scroller->currentPage(), 3);
    ui.Frame();
    EXPECT_TRUE(Same(RectOf(3), Window()));
    EXPECT_TRUE(DotOn(3));
    EXPECT_FALSE(DotOn(0));
    EXPECT_TRUE(notices.empty());

    // A starting page past the last page opens on the last one, with one log line.
    UiWorld other;
    Log::SetEcho(false);
    Log::Clear();
    GameObject& o = other.Box("Other", {0, 0}, {100, 100});
    auto& s = o.AddComponent<PagedScroller>();
    GameObject& content = other.Box("Content", {0, 0}, {10, 10}, &o);
    for (int i = 0; i < 3; ++i) other.Box("P", {0, 0}, {10, 10}, &content);
    s.SetStartingPage(7);
    other.Frame();
    other.Frame();
    EXPECT_EQ(s.currentPage(), 2);
    EXPECT_EQ(Log::Count("starting page 7"), 1u);
    Log::SetEcho(true);
}

TEST_F(PagedScrollerTest, GoToPageEasesOrJumps) {
    ui.Frame();
    scroller->GoToPage(3);
    EXPECT_EQ(scroller->currentPage(), 3);  // at once, while the row is still on its way
    EXPECT_EQ(notices, Pages{3});
    EXPECT_TRUE(DotOn(3));
    ui.Frame();
    EXPECT_GT(scroller->position(), 0.0f);
    EXPECT_LT(scroller->position(), 3.0f);
    Frames(30);
    EXPECT_TRUE(Same(RectOf(3), Window()));
    scroller->GoToPage(3);  // there already
    scroller->GoToPageImmediately(1);
    EXPECT_FLOAT_EQ(scroller->position(), 1.0f);
    EXPECT_EQ(notices, (Pages{3, 1}));
    EXPECT_EQ(settled, (Pages{3, 3, 1}));  // going where it rests settles at once

    Log::SetEcho(false);
    Log::Clear();
    scroller->GoToPage(9);
    EXPECT_EQ(scroller->currentPage(), 4);
    EXPECT_TRUE(Log::Contains("page 9 is not one of its 5 pages"));
    Log::SetEcho(true);
}

TEST(PagedScrollerRemoval, RemovingAPageKeepsThePageShownInView) {
    struct Case {
        const char* what;
        int current;
        int removed;
        int page;             // current page after
        std::string shown;    // the page in the window after
        Pages notices;
    };
    const Case cases[] = {
        {"one before the current", 3, 1, 2, "Page3", {2}},
        {"the current one", 2, 2, 2, "Page3", {2}},
        {"the current one, the last", 4, 4, 3, "Page3", {3}},
        {"one after the current", 1, 3, 1, "Page1", {}},
        {"the last page, not current", 0, 4, 0, "Page0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollerScene fresh;
        fresh.scroller->SetStartingPage(c.current);
        fresh.ui.Frame();
        fresh.scroller->RemovePage(c.removed);
        EXPECT_EQ(fresh.scroller->pageCount(), kPages - 1);
        EXPECT_EQ(fresh.scroller->currentPage(), c.page);
        EXPECT_EQ(fresh.notices, c.notices);
        EXPECT_EQ(fresh.DotsShown(), kPages - 1);
        EXPECT_TRUE(fresh.DotOn(c.page));
        fresh.ui.Frame();
        EXPECT_EQ(fresh.scroller->page(c.page)->name(), c.shown);
        EXPECT_TRUE(Same(fresh.RectOf(c.page), fresh.Window()));
        EXPECT_EQ(UI::RaycastAll(kCentre).front()->name(), "Button" + c.shown.substr(4));
    }
}

TEST_F(PagedScrollerTest, TheLastTwoPagesRemovedAsTheMenusDoAtTheirFirstFrame) {
    scroller->SetStartingPage(4);  // a remembered page that is about to go
    ui.Frame();
    scroller->RemovePage(3);
    scroller->RemovePage(3);
    // The menus then destroy the two last indicators themselves.
    ui.world.Destroy(scroller->pagination->GetChild(4)->gameObject());
    ui.world.Destroy(scroller->pagination->GetChild(3)->gameObject());
    ui.Frame();
    EXPECT_EQ(scroller->pageCount(), 3);
    EXPECT_EQ(scroller->currentPage(), 2);
    EXPECT_EQ(scroller->pagination->childCount(), 3u);
    EXPECT_EQ(DotsShown(), 3);
    EXPECT_TRUE(DotOn(2));
    EXPECT_TRUE(Same(RectOf(2), Window()));
}

TEST_F(PagedScrollerTest, RemovingEveryPageLeavesNoCurrentPage) {
    ui.Frame();
    for (int i = 0; i < kPages; ++i) scroller->RemovePage(0);
    EXPECT_EQ(scroller->pageCount(), 0);
    EXPECT_EQ(scroller->currentPage(), -1);
    EXPECT_EQ(notices, (Pages{0, 0, 0, 0, -1}));  // each time another page came into view, then none
    EXPECT_EQ(DotsShown(), 0);
    Log::SetEcho(false);
    scroller->RemovePage(0);
    scroller->GoToPage(1);
    Log::SetEcho(true);
    Swipe(kCentre, {kCentre.x - 600, kCentre.y});
    Key(KeyCode::Right);
    EXPECT_EQ(scroller->currentPage(), -1);
    EXPECT_EQ(notices.size(), 5u);
}

TEST_F(PagedScrollerTest, OneNoticePerChange) {
    ui.Frame();
    Swipe(kCentre, {kCentre.x - 300, kCentre.y});  // back to where it was: no change
    Frames(30);
    Swipe(kCentre, {kCentre.x - 700, kCentre.y});
    Frames(5);
    Key(KeyCode::Right);  // while still easing onto page 1
    Frames(30);
    Key(KeyCode::Right);
    Key(KeyCode::Left);
    Frames(30);
    EXPECT_EQ(notices, (Pages{1, 2, 3, 2}));
    EXPECT_EQ(settled, (Pages{0, 2, 2}));
}

TEST_F(PagedScrollerTest, ArrowKeysAndTheGamePadTurnPages) {
    ui.Frame();
    Key(KeyCode::Right);
    Key(KeyCode::PadRight);
    EXPECT_EQ(scroller->currentPage(), 2);
    Key(KeyCode::Left);
    EXPECT_EQ(scroller->currentPage(), 1);
    Key(KeyCode::PadLeft);
    Key(KeyCode::Left);  // at the first page already
    EXPECT_EQ(scroller->currentPage(), 0);
    // The stick turns one page per push, not one per frame held.
    ui.Frame([](InputState& s) { s.SetStickX(0.9f); });
    Frames(10);
    EXPECT_EQ(scroller->currentPage(), 1);
    ui.Frame([](InputState& s) { s.SetStickX(0); });
    ui.Frame([](InputState& s) { s.SetStickX(0.9f); });
    EXPECT_EQ(scroller->currentPage(), 2);
    ui.Frame([](InputState& s) { s.SetStickX(0); });
    scroller->arrowKeys = false;
    Key(KeyCode::Right);
    EXPECT_EQ(scroller->currentPage(), 2);
    EXPECT_EQ(notices, (Pages{1, 2, 1, 0, 1, 2}));
}

TEST_F(PagedScrollerTest, ASwipeThatStartsOnAButtonDoesNotPressIt) {
    ui.Frame();
    Button& button = *scroller->page(0)->GetComponentInChildren<Button>();
    Down(kCentre);
    EXPECT_TRUE(button.isPressed());
    MoveTo({kCentre.x - 100, kCentre.y});
    EXPECT_FALSE(button.isPressed());  // the drag took the finger
    MoveTo(kCentre);                   // back over the button before letting go
    Up(kCentre);
    Frames(30);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(scroller->currentPage(), 0);
    // The mouse swipes as a finger does.
    ui.Frame([](InputState& s) { s.MouseButtonDown(0, kCentre); });
    ui.Frame([](InputState& s) { s.MouseMove({kCentre.x - 700, kCentre.y}); });
    Frames(10);
    ui.Frame([](InputState& s) { s.MouseButtonUp(0, {kCentre.x - 700, kCentre.y}); });
    Frames(30);
    EXPECT_EQ(scroller->currentPage(), 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PagedScrollerTest, ATapOnAButtonPressesIt) {
    ui.Frame();
    ui.Tap(kCentre);
    // A finger that wobbles less than the drag threshold still taps.
    float wobble = EventSystem::DragThreshold() - 2;
    Down(kCentre);
    MoveTo({kCentre.x - wobble, kCentre.y});
    Up({kCentre.x - wobble, kCentre.y});
    EXPECT_EQ(clicks, (Pages{0, 0}));
    EXPECT_FALSE(scroller->isMoving());
    scroller->GoToPageImmediately(2);
    ui.Frame();
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, (Pages{0, 0, 2}));
    EXPECT_EQ(notices, Pages{2});
}

TEST_F(PagedScrollerTest, TappingAnIndicatorGoesToItsPage) {
    ui.Frame();
    ui.Tap({540 + 3 * 40 + 15, 35});
    EXPECT_EQ(scroller->currentPage(), 3);
    EXPECT_TRUE(DotOn(3));
    ui.Tap({540 + 3 * 40 + 15, 35});  // the current page's indicator stays on
    ui.Frame();
    EXPECT_TRUE(DotOn(3));
    EXPECT_EQ(notices, Pages{3});
    for (int i = 0; i < kPages; ++i) EXPECT_EQ(DotOn(i), i == 3) << i;
}

TEST_F(PagedScrollerTest, ThePagesFollowAResizeAtOnce) {
    // The window stretched over the screen with a margin, as a menu lays it out.
    auto& rt = *scroller->GetComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {-100, -200};
    scroller->SetStartingPage(2);
    ui.Frame();
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1024, 768}, Shape{2520, 1080}, Shape{720, 1000}, Shape{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h);
        Rect window{50, 100, s.w - 100.0f, s.h - 200.0f};
        EXPECT_TRUE(Same(Window(), window));
        EXPECT_TRUE(Same(RectOf(2), window));
        EXPECT_NEAR(RectOf(3).x, window.x + window.width, 1e-2);
        Vector2 middle = window.center();
        EXPECT_EQ(UI::RaycastAll(middle).front()->name(), "Button2");
        ui.Tap(middle);
        // A swipe of more than half the new width turns the page.
        Swipe(middle, {middle.x - window.width * 0.6f, middle.y});
        EXPECT_EQ(scroller->currentPage(), 3);
        Frames(30);
        scroller->GoToPageImmediately(2);
    }
    Screen::SetSize(1280, 720);
    EXPECT_EQ(clicks, (Pages{2, 2, 2, 2}));
}

}  // namespace
