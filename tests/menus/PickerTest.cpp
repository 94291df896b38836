// The truck and world pickers as the game ships them: the remembered page, one page's card at a
// time, the pages of the maker's other games that stay away in the first two days, the dots, and
// taps that must not act (a swipe that starts on the tick, a banner before the parental gate is passed).
#include "MenuRun.h"
#include "MenuWorld.h"
#include "../parents/Gate.h"
#include "menus/NewGameButton.h"
#include "menus/ScrollSnapController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/UI.h"
#include "progress/PreferenceKeys.h"

namespace menu_test {
namespace {

// Searches the world afresh at each call, so it stays right after a scene is loaded again. It
// dereferences what it finds, so the run must be in a picker scene by then.
PagedScroller& Scroller(MenuRun& run) { return *run.world().FindObjectOfType<PagedScroller>(); }
// The controller beside the scroller: it holds the pages, the list of dots and the built cards.
// The same precondition holds as for Scroller().
ScrollSnapController& Pages(MenuRun& run) { return *run.world().FindObjectOfType<ScrollSnapController>(); }

// The cards that exist: one at a time, under the page shown.
std::vector<int> BuiltPages(MenuRun& run) {
    // A page object exists for every page, card or not, so a page counts as built once its
    // transform has a child. The result is in ascending order; tests compare the whole list, which
    // catches a leftover card as well as a missing one.
    std::vector<int> built;
    PagedScroller& scroller = Scroller(run);
    for (int p = 0; p < scroller.pageCount(); ++p)
        if (!scroller.page(p)->transform().children().empty()) built.push_back(p);
    return built;
}

// One case of the remembered page: `page` counts from 0 and is where the picker must open.
struct Opening {
    std::string scene;
    json stored;  // the remembered page, or null
    int page;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Opening`; without it a failing case would be named by its raw bytes.
void PrintTo(const Opening& o, std::ostream* os) { *os << o.scene << " " << o.stored.dump(); }

class PickerOpens : public ::testing::TestWithParam<Opening> {};

TEST_P(PickerOpens, OnTheRememberedPageWithOnlyThatPagesCardBuilt) {
    const Opening o = GetParam();
    MenuRunOptions options;
    options.scene = o.scene;
    // Each picker has its own key. With a null `stored` the preferences stay empty and MenuRun
    // writes no preferences file at all, which is the first-ever start.
    if (!o.stored.is_null()) options.preferences[o.scene == "CarSelect" ? prefs::CurrPageNumber : prefs::CurrThemeNumber] = o.stored;
    MenuRun run(options);
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(Scroller(run).currentPage(), o.page);
    EXPECT_EQ(BuiltPages(run), std::vector<int>{o.page});
    // Beyond the cards, the page objects themselves are switched: only the current one is active.
    for (int p = 0; p < Scroller(run).pageCount(); ++p) EXPECT_EQ(Scroller(run).page(p)->activeSelf(), p == o.page) << p;
    // ASSERT, not EXPECT, because the next line dereferences the tick.
    GameObject* tick = UI::FindActive("SelectButton");
    ASSERT_NE(tick, nullptr) << "every card shows its tick";
    EXPECT_TRUE(tick->activeInHierarchy());
    EXPECT_EQ(run.world().Find("Lock"), nullptr) << "and never a lock";
}

// Page 8 is the last truck page there is when no first start is stored, so this covers the upper
// end as well as the default of 0.
INSTANTIATE_TEST_SUITE_P(Remembered, PickerOpens,
                         ::testing::Values(Opening{"CarSelect", nullptr, 0}, Opening{"CarSelect", 3, 3}, Opening{"CarSelect", 8, 8},
                                           Opening{"ThemeSelect", nullptr, 0}, Opening{"ThemeSelect", 4, 4}));

TEST(Picker, AChangeOfPageBuildsTheNewCardDropsTheOldAndIsRemembered) {
    MenuRunOptions o;
    o.scene = "CarSelect";
    // Dots are named from 1 and pages counted from 0, so Dot4 leads to page 3.
    o.script = json::array({Tap(0.5, "ui:Dot4")});
    MenuRun run(o);
    // Stops short of the tap at 0.5, while page 0 still has its card.
    ASSERT_TRUE(run.RunUntil(0.4));
    GameObject* first = Pages(run).content(0);
    ASSERT_NE(first, nullptr);
    // The raw pointer dangles once the card is destroyed. The Ref can still be asked afterwards,
    // and turns empty.
    Ref<GameObject> firstCard = first->ref();
    ASSERT_TRUE(run.RunUntil(1.2));
    EXPECT_EQ(Scroller(run).currentPage(), 3) << "the fourth dot is page 3";
    EXPECT_EQ(BuiltPages(run), std::vector<int>{3});
    EXPECT_TRUE(firstCard.empty()) << "the first card was destroyed";
    // With only one card built there is only one Body to find; page 3 shows truck 4, as truck
    // names count from 1 too.
    EXPECT_EQ(run.world().Find("Body")->GetComponent<Image>()->sprite, "trucks/MonsterTruck4_normal");
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::CurrPageNumber), 3);
    EXPECT_EQ(PlayerPrefs::HasKey(prefs::CurrThemeNumber), false) << "the world picker's page is its own";
    // Nine dots, because the fresh data folder puts the run in the first two days, when two of the
    // eleven truck pages are away. Exactly one dot may be lit.
    for (int dot = 1; dot <= 9; ++dot)
        EXPECT_EQ(run.world().Find("Dot" + std::to_string(dot))->GetComponent<Image>()->sprite,
                  dot == 4 ? "ui/menu/PageDotOn" : "ui/menu/PageDotOff")
            << "dot " << dot;

    // Loads the picker over itself within the same run, so the page has to come back from what was
    // remembered, not from the old scroller.
    run.world().scenes().LoadScene("CarSelect");
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(Scroller(run).currentPage(), 3) << "coming back opens where the child left";
}

// The last two pages of each picker show the maker's other games: not in the first two days.
struct BannerCase {
    // `hours` is the time from the first start to now, negative when the clock was put back to
    // before it; `pages` is the count the picker must then have.
    std::string scene;
    int hours;
    int pages;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.scene << " after " << c.hours << " h"; }

class Banners : public ::testing::TestWithParam<BannerCase> {};

// The first start is stored as a fixed date and the menus' clock is moved away from it, so the
// limit is tested without waiting: 47 h is still inside the two days, 49 h is past them.
TEST_P(Banners, StayAwayInTheFirstTwoDays) {
    const BannerCase c = GetParam();
    MenuRunOptions o;
    o.scene = c.scene;
    o.preferences[prefs::DateInitialized] = StartOfTests().ToString();
    // For -5 hours this gives -18000 seconds, 05:00 on the morning of the first start.
    o.now = StartOfTests().AddSeconds(int64_t{c.hours} * 3600);
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(Scroller(run).pageCount(), c.pages);
    EXPECT_EQ(Pages(run).pages.size(), static_cast<size_t>(c.pages));
    // The full counts, banners included: 9 trucks + 2 and 6 worlds + 2.
    const size_t all = c.scene == "CarSelect" ? 11 : 8;
    ASSERT_EQ(Pages(run).pagination.size(), all) << "the list of dots keeps its length";
    const bool hidden = c.pages < static_cast<int>(all);
    // The two banner dots are emptied in place rather than erased, so a dot's index still equals
    // its page's. For trucks, entries 10 and 9 are empty and entry 8, the last truck, is not.
    EXPECT_EQ(Pages(run).pagination[all - 1].empty(), hidden);
    EXPECT_EQ(Pages(run).pagination[all - 2].empty(), hidden);
    EXPECT_FALSE(Pages(run).pagination[all - 3].empty());
    // If opening a picker rewrote this date, the two days would begin again at each visit and the
    // banners would never appear.
    EXPECT_EQ(PlayerPrefs::GetString(prefs::DateInitialized), StartOfTests().ToString()) << "the first start stays fixed";
}

// The cases sit an hour either side of the 48-hour limit. The negative one checks that a clock set
// before the first start counts as within the two days.
INSTANTIATE_TEST_SUITE_P(HoursAfterTheFirstStart, Banners,
                         ::testing::Values(BannerCase{"CarSelect", 47, 9}, BannerCase{"CarSelect", 49, 11},
                                           BannerCase{"ThemeSelect", 47, 6}, BannerCase{"ThemeSelect", 49, 8},
                                           BannerCase{"ThemeSelect", -5, 6}));

// A remembered page among the two that are taken away (a clock put back): the picker settles on
// the last page left and remembers that one.
TEST(Picker, ARememberedBannerPageThatIsTakenAwayLeavesTheLastTruck) {
    MenuRunOptions o;
    o.scene = "CarSelect";
    // The last of the eleven pages. With no first start stored only nine remain, so the index is
    // out of range and must come down to 8.
    o.preferences[prefs::CurrPageNumber] = 10;
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(3));
    EXPECT_EQ(Scroller(run).pageCount(), 9);
    EXPECT_EQ(Scroller(run).currentPage(), 8);
    EXPECT_EQ(BuiltPages(run), std::vector<int>{8});
    // The corrected page replaces the stored 10, so the next opening starts from a page that
    // exists.
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::CurrPageNumber), 8);
    EXPECT_NE(UI::FindActive("SelectButton"), nullptr);
}

TEST(Picker, ASwipeThatStartsOnTheTickTurnsThePageWithoutChoosing) {
    MenuRunOptions o;
    o.scene = "CarSelect";
    // The press lands on the tick, the move carries the finger left to x 100, and the release
    // names the press's target, as in Swipe(). Move and release share one time, so the finger is
    // still moving as it lifts.
    o.script = json::array({{{"at", 0.5}, {"press", "ui:SelectButton"}},
                            {{"at", 0.6}, {"move", "point:100,300"}},
                            {{"at", 0.6}, {"release", "ui:SelectButton"}}});
    MenuRun run(o);
    ASSERT_TRUE(run.RunUntil(1.5));
    EXPECT_EQ(run.scene(), "CarSelect");
    EXPECT_EQ(Scroller(run).currentPage(), 1);
    // A choice would show as a stored car or a reported event; neither may be there.
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::SelectedCar));
    EXPECT_TRUE(UsageEvents::reported().empty());
}

TEST(Picker, TheArrowsTurnThePagesAndHideAtTheEnds) {
    MenuRunOptions o;
    o.scene = "ThemeSelect";
    // Two steps forward and one back, 0 to 1 to 2 to 1, so the end page differs from both the
    // start and the furthest page.
    o.script = json::array({Tap(0.5, "ui:NextPageButton"), Tap(1.0, "ui:NextPageButton"), Tap(1.5, "ui:PreviousPageButton")});
    MenuRun run(o);
    // A hidden arrow stays in the scene with its Image disabled, so the picture is what tells, not
    // whether the object is found.
    auto shown = [&](const char* arrow) { return run.world().Find(arrow)->GetComponent<Image>()->enabled(); };
    ASSERT_TRUE(run.RunUntil(0.3));
    EXPECT_FALSE(shown("PreviousPageButton")) << "nothing before the first page";
    EXPECT_TRUE(shown("NextPageButton"));
    ASSERT_TRUE(run.RunUntil(2.0));
    EXPECT_EQ(Scroller(run).currentPage(), 1);
    EXPECT_TRUE(shown("PreviousPageButton"));
    // Page 5 is the last of the six worlds left when the banners are away. One frame is played
    // before the arrow is looked at.
    Scroller(run).GoToPageImmediately(5);
    ASSERT_TRUE(run.Frames(1));
    EXPECT_FALSE(shown("NextPageButton")) << "the last world, in the first two days";
}

// The banners lead out of the game: on a child's screen they ask the parental gate; a wrong answer
// opens nothing, a right one the banner's game in the store.
TEST(Picker, TheMakersOtherGamesOpenOnlyBehindTheGate) {
    MenuRunOptions o;
    o.scene = "ThemeSelect";
    // Three days before the menus' now, so the banner pages are present; otherwise page 6 would be
    // taken away.
    o.preferences[prefs::DateInitialized] = StartOfTests().AddSeconds(-3 * 86400).ToString();
    // The first of the two banner pages, at indices 6 and 7 of eight.
    o.preferences[prefs::CurrThemeNumber] = 6;
    o.script = json::array({Tap(0.5, "ui:TopBanner")});
    MenuRun run(o);
    ASSERT_TRUE(run.RunUntil(1.0));
    EXPECT_EQ(Scroller(run).currentPage(), 6);
    ParentalGate* gate = gate_test::ShownGate(run.world());
    ASSERT_NE(gate, nullptr) << "the banner asks the grown-ups' question";
    // The gate must outlive a wrong answer: the same `gate` is answered again below.
    gate_test::Answer(*gate, false)->onClick.Invoke();
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(run.Report()["links"], json::array());
    gate_test::Answer(*gate, true)->onClick.Invoke();
    ASSERT_TRUE(run.Frames(1));
    EXPECT_EQ(run.Report()["links"], json::array({"market://details?id=com.bonerally.rocketzoo"}));
    EXPECT_EQ(gate_test::ShownGate(run.world()), nullptr) << "back on the picker once the store page opened";
    EXPECT_EQ(run.scene(), "ThemeSelect");
}

// Each grown-ups' square of the main menu asks the gate and does nothing more until it is passed;
// the gate's close button and the back key put the question away. The prize wheel is the child's.
TEST(Picker, TheMainMenusGrownUpsButtonsAskTheGate) {
    MenuRunOptions o;
    // The gate is asked at 0.5, 1.1 and 1.7 and put away at 0.9, 1.5 and 2.1, the second time by
    // the back key.
    o.script = json::array({Tap(0.5, "ui:ParentsButton"), Tap(0.9, "ui:GateClose"), Tap(1.1, "ui:MoreAppsButton"),
                            Tap(1.5, "key:Escape"), Tap(1.7, "ui:RateButton"), Tap(2.1, "ui:GateClose"), Tap(2.3, "ui:DailySpinButton")});
    MenuRun run(o);
    // Each time falls between an opening and its closing, and 0.2 s later falls after the closing
    // and before the next tap: 0.8 sees the first gate, 1.0 sees none. Moving a tap in the script
    // means moving these too.
    for (double at : {0.8, 1.4, 2.0}) {
        ASSERT_TRUE(run.RunUntil(at));
        EXPECT_NE(gate_test::ShownGate(run.world()), nullptr) << at;
        ASSERT_TRUE(run.RunUntil(at + 0.2));
        EXPECT_EQ(gate_test::ShownGate(run.world()), nullptr) << at;
        EXPECT_EQ(run.scene(), "MainMenu");
    }
    // Taken at 2.2, before the wheel is tapped at 2.3, so it covers the three refused buttons
    // alone.
    json report = run.Report();
    EXPECT_EQ(report["links"], json::array());
    EXPECT_EQ(report["events"], json::array()) << "nothing the gate stands before has happened";
    ASSERT_TRUE(run.RunUntil(2.6));
    EXPECT_EQ(run.scene(), "DailySpin");
    EXPECT_EQ(run.Report()["preferences"]["LastScene"], "MainMenu");
}

class StoreButton : public MenuWorld {};

// A scene without a gate opens nothing that asks for one.
TEST_F(StoreButton, OpensTheGamesStorePageOnlyBehindTheGate) {
    // The opener lives on this test's stack and Application keeps its address, so it is unset at
    // the end. Keep to EXPECT in between: a failing ASSERT would return before that.
    RecordingLinkOpener opener;
    Application::SetLinkOpener(&opener);
    // The two buttons differ in name and `askParentalGate` only, so a different outcome can come
    // only from the gate.
    auto button = [](const char* name, bool gated) {
        return json{{"name", name},
                    {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}},
                                    {{"type", "NewGameButton"}, {"id", "com.bonerally.dinodig"}, {"askParentalGate", gated}}}}};
    };
    // Menu() adds the sound service and the hub but no gate, which is the case under test.
    SetBuild({Menu("MainMenu", json::array({button("Gated", true), button("Open", false)}))});
    Open("MainMenu");
    world.Find("Gated")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(Log::Contains("No parental gate in this scene for 'Gated'; nothing is opened"));
    world.Find("Open")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(opener.opened, std::vector<std::string>{"market://details?id=com.bonerally.dinodig"});
    Application::SetLinkOpener(nullptr);
}

// The scroller's notice of the page it is on already (a page taken away after it): the slide
// plays, nothing else changes.
class PageNotice : public MenuWorld {};

TEST_F(PageNotice, OfTheSamePagePlaysTheSlideAndChangesNothing) {
    json pages = json::array();
    // Pages start inactive and without a card. Their names, Page1 to Page3, must match the `ref`
    // paths in the scroller below.
    for (int n = 1; n <= 3; ++n)
        pages.push_back({{"name", "Page" + std::to_string(n)}, {"active", false}, {"components", {{{"type", "RectTransform"}}}}});
    // The wiring under test: the scroller's onPageChanged calls RememberPageNumber on the
    // controller beside it. Targets are found by path, so renaming Canvas, Scroller or Content
    // here means changing the paths too.
    const json scroller = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
        {"children",
         {{{"name", "Scroller"},
           {"components", {{{"type", "RectTransform"}},
                           {{"type", "PagedScroller"},
                            {"onPageChanged", {{{"target", "Canvas/Scroller"}, {"component", "ScrollSnapController"}, {"operation", "RememberPageNumber"}}}}},
                           {{"type", "ScrollSnapController"},
                            {"pages", {{{"ref", "Canvas/Scroller/Content/Page1"}}, {{"ref", "Canvas/Scroller/Content/Page2"}}, {{"ref", "Canvas/Scroller/Content/Page3"}}}}}}},
           {"children", {{{"name", "Content"}, {"components", {{{"type", "RectTransform"}}}}, {"children", pages}}}}}}}};
    SetBuild({Menu("MainMenu"), Menu("CarSelect", json::array({scroller}))});
    // Set before the scene opens. In the first two days the last two pages are away, and the test
    // needs page 2, the last of three.
    PlayerPrefs::SetString(prefs::DateInitialized, "1/1/2020 1:00:00 AM");  // the banners are shown by now
    Open("CarSelect");
    // Music off and 0.2 s listened away, so that the pitch measured below is the slide's alone.
    SoundManager::instance->StopBackgroundMusic();
    Listen(0.2f);
    auto& controller = *world.FindObjectOfType<ScrollSnapController>();
    GameObject* card = controller.content(0);
    ASSERT_NE(card, nullptr);
    // Called directly with the scroller still on page 0, which stands for a notice without a
    // change. The 1500 expected next is the slide tone Menu() gives the hub; a button would sound
    // at 1000.
    controller.RememberPageNumber();
    EXPECT_NEAR(PitchHeard(), 1500, 5) << "the slide";
    // The same pointer as before: the card was kept, not destroyed and built again.
    EXPECT_EQ(controller.content(0), card);
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::CurrPageNumber));
    // The contrast: a real change reaches the same method through onPageChanged, and now the card
    // is built and the page stored.
    world.FindObjectOfType<PagedScroller>()->GoToPageImmediately(2);
    EXPECT_EQ(controller.currentContentPage(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::CurrPageNumber), 2);
    EXPECT_NE(controller.content(2), nullptr);
}

}  // namespace
}  // namespace menu_test
