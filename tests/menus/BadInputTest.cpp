// Stored preferences that no game of ours writes (a damaged or hand-edited store): the menus still
// come up and the child can go on, with one line in the log.
#include "MenuRun.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScroller.h"
#include "progress/PreferenceKeys.h"

namespace menu_test {
namespace {

// The fallback is needed twice: two frames in, for the backdrop with its one log line, and at the
// tap, where level 1 must become Usa1 and not Atlantis1.
TEST(BadPreferences, AWorldThatIsNoneGivesTheFirstWorldsGridThatStartsItsLevels) {
    MenuRunOptions o;
    o.scene = "LevelSelect";
    o.preferences = {{prefs::SelectedTheme, "Atlantis"}};
    o.script = json::array({Tap(0.5, "ui:Level1")});
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(run.world().Find("Background")->GetComponent<Image>()->sprite, "ThemeBackgrounds/Usa");
    EXPECT_EQ(Log::Count("SelectedTheme 'Atlantis' is no world"), 1u);
    ASSERT_TRUE(run.RunUntil(1.0));
    EXPECT_EQ(run.scene(), "Usa1");
    EXPECT_EQ(PlayerPrefs::GetString(prefs::SelectedTheme), "Usa") << "the level passed is recorded where the grid shows it";
}

struct PageCase {
    std::string scene;
    int stored;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.scene << " " << c.stored; }

class BadRememberedPage : public ::testing::TestWithParam<PageCase> {};

// The stored number must already have given way to page 0 after two frames, and the tick then acts
// on that page and leads one menu on.
TEST_P(BadRememberedPage, OpensOnTheFirstPageAndTheTickStillChooses) {
    const PageCase c = GetParam();
    MenuRunOptions o;
    o.scene = c.scene;
    // Each picker remembers its page under its own key, so the bad number goes where the scene
    // under test will read it.
    o.preferences = {{c.scene == "CarSelect" ? prefs::CurrPageNumber : prefs::CurrThemeNumber, c.stored}};
    o.script = json::array({Tap(0.5, "ui:SelectButton")});
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(run.world().FindObjectOfType<PagedScroller>()->currentPage(), 0);
    EXPECT_EQ(Log::Count("is no page of Scroller"), 1u);
    ASSERT_TRUE(run.RunUntil(1.0));
    EXPECT_EQ(run.scene(), c.scene == "CarSelect" ? "ThemeSelect" : "LevelSelect");
}

// Both ends are tried: 11 is past the nine truck pages of the first two days, -2 lies before the
// first page, and 99 is past the worlds.
INSTANTIATE_TEST_SUITE_P(PastTheEnds, BadRememberedPage,
                         ::testing::Values(PageCase{"CarSelect", 11}, PageCase{"CarSelect", -2}, PageCase{"ThemeSelect", 99}));

TEST(BadPreferences, AFirstStartThatIsNoDateCountsFromNow) {
    MenuRunOptions o;
    o.scene = "CarSelect";
    o.preferences = {{prefs::DateInitialized, "the day before yesterday"}};
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(PlayerPrefs::GetString(prefs::DateInitialized), StartOfTests().ToString());
    EXPECT_EQ(run.world().FindObjectOfType<PagedScroller>()->pageCount(), 9) << "the first two days start now";
    EXPECT_EQ(Log::Count("is no date"), 1u);
    // A second menu reads the date again. The count staying at 1 shows that it found a readable
    // one, stored by the first menu.
    run.world().scenes().LoadScene("ThemeSelect");
    ASSERT_TRUE(run.Frames(2));
    EXPECT_EQ(Log::Count("is no date"), 1u) << "and it is mended for good";
}

}  // namespace
}  // namespace menu_test
