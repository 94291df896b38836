// The more-apps page as the game ships it: its banners in the scene's order until the menus have
// opened it four times, then a new order on every visit; a banner opens its game's store page; the
// way back.
#include "../menus/MenuWorld.h"
#include "SidePageRun.h"
#include "parents/MoreAppsManager.h"
#include "platform/ui/PagedScroller.h"
#include "progress/PreferenceKeys.h"

namespace parents_test {
namespace {

// The names of the pages in page order.
std::vector<std::string> Order(MenuRun& run) {
    std::vector<std::string> names;
    // FindObjectOfType is dereferenced without a check, so callers run a frame first to have the
    // scene and its scroller in place.
    for (GameObject* page : run.world().FindObjectOfType<PagedScroller>()->pages()) names.push_back(page->name());
    return names;
}

// The scene's pages shown here: Page12 is a game of the iOS store, shown only on iOS.
std::vector<std::string> SceneOrder() {
    std::vector<std::string> names;
    for (int i = 1; i <= 11; ++i) names.push_back((i < 10 ? "Page0" : "Page") + std::to_string(i));
    return names;
}

// SidePage takes the script before the preferences, the other way round from here. Without a
// script nothing is tapped and the test drives the frames itself.
MenuRunOptions MoreApps(json preferences, json script = json::array()) { return SidePage("MoreApps", std::move(script), std::move(preferences)); }

TEST(MoreApps, BannersKeepTheScenesOrderUntilTheShuffleIsOn) {
    MenuRun run(MoreApps(json::object()));
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(run.Frames(1));
        EXPECT_EQ(Order(run), SceneOrder()) << "visit " << visit;
        run.world().scenes().LoadScene("MoreApps");
        ASSERT_TRUE(run.Frames(1));
    }
}

TEST(MoreApps, WithTheShuffleOnEveryVisitComesInANewOrder) {
    MenuRun run(MoreApps({{prefs::MoreAppsShuffle, 1}}));
    std::set<std::string> firsts;
    std::set<std::vector<std::string>> orders;
    for (int visit = 0; visit < 6; ++visit) {
        ASSERT_TRUE(run.Frames(1));
        std::vector<std::string> order = Order(run);
        // A copy is sorted, because the drawn order itself is still needed below. Equal sorted
        // lists rule out a lost banner as well as a doubled one.
        std::vector<std::string> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, SceneOrder()) << "every banner once";
        EXPECT_EQ(run.world().FindObjectOfType<PagedScroller>()->currentPage(), 0);
        firsts.insert(order.front());
        orders.insert(order);
        run.world().scenes().LoadScene("MoreApps");
        ASSERT_TRUE(run.Frames(1));
    }
    // Twelve pages have 479001600 orders, so with an even shuffle a repeat among six visits is
    // next to impossible. First banners may repeat, hence only more than one is asked for.
    EXPECT_EQ(orders.size(), 6u);
    EXPECT_GT(firsts.size(), 1u) << "visits show different first banners";
}

// A banner opens its game's store page; the page stays for the next one. Every game is a page.
TEST(MoreApps, ABannerOpensItsGamesStorePage) {
    MenuRun run(MoreApps(json::object(), json::array({Tap(0.3, "ui:Banner01"), Tap(0.5, "key:Right"), Tap(1.2, "ui:Banner02")})));
    ASSERT_TRUE(run.RunUntil(1.5));
    EXPECT_EQ(run.Report()["links"],
              json::array({"market://details?id=com.bonerally.bubblepups", "market://details?id=com.bonerally.dinodig"}));
    EXPECT_EQ(run.scene(), "MoreApps");
    EXPECT_EQ(run.world().FindObjectOfType<PagedScroller>()->pageCount(), 11) << "the iOS store's game is not shown here";
    EXPECT_EQ(run.world().FindObjectOfType<PagedScroller>()->page(10)->name(), "Page11");
}

// A banner of another platform's store shows only there: on iOS the one game of the iOS store.
TEST(MoreApps, OnIOSOnlyTheIOSStoresGameShows) {
    MenuRun run(MoreApps(json::object(), json::array({Tap(0.5, "ui:Banner12")})));
    Application::SetPlatform("iOS");
    ASSERT_TRUE(run.RunUntil(1.0));
    auto* scroller = run.world().FindObjectOfType<PagedScroller>();
    ASSERT_EQ(scroller->pageCount(), 1);
    EXPECT_EQ(scroller->page(0)->name(), "Page12");
    EXPECT_EQ(run.Report()["links"], json::array({"itms-apps://itunes.apple.com/app/id6450000112"}));
    Application::SetPlatform({});
}

TEST(MoreApps, TheBackKeyAndTheBackButtonReturnToTheMenuThatOpenedIt) {
    // The last case stores the page itself as the scene to return to. Following it would reopen
    // the same page, so the world picker is expected, as when nothing is stored.
    for (const BackCase& c : {BackCase{"key:Escape", {{prefs::LastScene, "MainMenu"}}, "MainMenu"}, BackCase{"ui:BackButton", json::object(), "ThemeSelect"},
                              BackCase{"ui:BackButton", {{prefs::LastScene, "MoreApps"}}, "ThemeSelect"}}) {
        SCOPED_TRACE(c.Trace());
        MenuRun run(MoreApps(c.preferences, json::array({Tap(0.3, c.back), Tap(0.3, c.back)})));
        ASSERT_TRUE(run.RunUntil(0.6));
        EXPECT_EQ(run.scene(), c.to);
        EXPECT_EQ(run.Report()["scenes"], json::array({"MoreApps", c.to})) << "two taps at once go back once";
    }
}

class OneBanner : public menu_test::MenuWorld {};

TEST_F(OneBanner, StaysWhereItIs) {
    const json content = {{"name", "Content"},
                          {"children", {{{"name", "Only"}}}},
                          {"components", {{{"type", "MoreAppsManager"}, {"banners", {{{"ref", "Content/Only"}}}}}}}};
    PlayerPrefs::SetInt(prefs::MoreAppsShuffle, 1);
    SetBuild({Menu("MoreApps", json::array({content}))});
    // The shuffle is on, but a single child has only index 0 to go to. Several visits give a wrong
    // random index a chance to show.
    for (int visit = 0; visit < 5; ++visit) {
        Open("MoreApps");
        EXPECT_EQ(world.Find("Only")->transform().GetSiblingIndex(), 0);
    }
}

TEST_F(OneBanner, APageChangeSlidesOnce) {
    SetBuild({Menu("MoreApps", json::array({{{"name", "Page"}, {"components", {{{"type", "MoreAppsManager"}}}}}}))});
    Open("MoreApps");
    SoundManager::instance->StopBackgroundMusic();
    SoundManager::instance->PlaySlideSound();
    // This is the loudness of one slide over its first 0.1 seconds, with the music stopped so that
    // it adds to neither measurement. The 0.4 seconds after it let the sound fade before the next
    // one.
    const float oneSlide = Rms(Listen(0.1f));
    Listen(0.4f);
    world.FindObjectOfType<MoreAppsManager>()->PageChanged();
    // The same stretch of sound is compared: one slide gives a ratio near 1, silence 0, and two
    // slides summed in step about 2.
    EXPECT_NEAR(Rms(Listen(0.1f)) / oneSlide, 1, 0.1);
}

}  // namespace
}  // namespace parents_test
