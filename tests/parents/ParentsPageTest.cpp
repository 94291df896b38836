// The parents page as the game ships it: every link it opens (and only when its button is
// pressed), the social app's own link when that app is installed, the iOS rate button's first
// press, the privacy overlay and the way back, and the tabs.
#include "../menus/MenuWorld.h"
#include "SidePageRun.h"
#include "app/SceneCatalog.h"
#include "parents/ParentsPageManager.h"
#include "parents/ToggleGroupParentsPage.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLoader.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "progress/PreferenceKeys.h"

namespace parents_test {
namespace {

const char* kMail = "mailto:hello@bonerally.example?subject=Hi!&body=";
const char* kStore = "market://details?id=com.bonerally.game";
const char* kStoreIOS = "itms-apps://itunes.apple.com/app/id6450000001";
const char* kOtherApps = "market://search?q=pub:Bone%20Rally%20Studio";
const char* kSocialWeb = "https://www.friendbook.example/BoneRallyStudio";

MenuRunOptions Page(json script, json preferences = json::object()) { return SidePage("ParentsPage", std::move(script), std::move(preferences)); }

ParentsPageManager& Manager(MenuRun& run) { return *run.world().FindObjectOfType<ParentsPageManager>(); }

TEST(ParentsPage, EachButtonOpensItsLinkAndThePageStays) {
    MenuRun run(Page(json::array({Tap(0.3, "ui:SendMail"), Tap(0.5, "ui:RateApp"), Tap(0.7, "ui:ViewOtherApps"),
                                  Tap(0.9, "ui:LikeOnFacebook")})));
    ASSERT_TRUE(run.RunUntil(0.2));
    EXPECT_EQ(run.Report()["links"], json::array()) << "nothing opens by itself";
    ASSERT_TRUE(run.RunUntil(1.2));
    EXPECT_EQ(run.Report()["links"], json::array({kMail, kStore, kOtherApps, kSocialWeb})) << "no social app on this machine: its web page";
    EXPECT_EQ(run.scene(), "ParentsPage");
}

// The iOS button set, and the social network's own app when it is installed.
TEST(ParentsPage, TheOtherButtonSetAndTheSocialAppOpenTheirOwnLinks) {
    MenuRun run(Page(json::array()));
    ASSERT_TRUE(run.Frames(1));
    std::vector<std::string> asked;
    Application::SetPackageQuery([&](const std::string& package) {
        asked.push_back(package);
        return package == "com.friendbook.app";
    });
    Manager(run).LikeOnFacebook();
    Application::SetPackageQuery({});
    Manager(run).LikeOnFacebookIOS();
    Manager(run).ViewOtherAppsIOS();
    EXPECT_EQ(asked, std::vector<std::string>{"com.friendbook.app"});
    EXPECT_EQ(run.Report()["links"], json::array({"friendbook://page/104455667788", "https://m.friendbook.example/BoneRallyStudio",
                                                  "itms-apps://itunes.apple.com/developer/id6450000000"}));
    EXPECT_FALSE(ParentsPageManager::checkPackageAppIsPresent("com.friendbook.app")) << "no package manager on the desktop";
}

// The first press ever only remembers it; every later one, in this run and the next, opens the
// store page; a fresh installation starts over.
TEST(ParentsPage, TheIOSRateButtonOpensTheStoreFromItsSecondPress) {
    struct Case {
        json preferences;
        std::vector<std::string> links;  // after two presses
    };
    for (const Case& c : {Case{json::object(), {kStoreIOS}}, Case{{{prefs::RateParentsPageIOS, 1}}, {kStoreIOS, kStoreIOS}}}) {
        SCOPED_TRACE(c.preferences.dump());
        MenuRun run(Page(json::array(), c.preferences));
        ASSERT_TRUE(run.Frames(1));
        Manager(run).RateAppIOS();
        Manager(run).RateAppIOS();
        EXPECT_EQ(run.Report()["links"], json(c.links));
        EXPECT_EQ(PlayerPrefs::GetInt(prefs::RateParentsPageIOS), 1);
    }
}

// Back with the privacy overlay open closes it only; the next back leaves for the menu that opened
// the page, or the world picker when none is stored.
TEST(ParentsPage, BackClosesThePrivacyOverlayFirstThenReturns) {
    for (const BackCase& c : {BackCase{"key:Escape", {{prefs::LastScene, "CarSelect"}}, "CarSelect"}, BackCase{"key:Escape", json::object(), "ThemeSelect"},
                              BackCase{"ui:BackButton", {{prefs::LastScene, "MainMenu"}}, "MainMenu"}}) {
        SCOPED_TRACE(c.Trace());
        MenuRun run(Page(json::array({Tap(0.3, "ui:OpenPrivacyPolicy"), Tap(0.8, "key:Escape"), Tap(1.2, c.back)}), c.preferences));
        ASSERT_TRUE(run.RunUntil(0.6));
        ASSERT_NE(run.world().Find("PrivacyPolicy"), nullptr);
        const std::string words = run.Report()["texts"]["PrivacyText"];
        for (const char* kept : {"progress", "settings", "log", "no name, no number", "sends nothing anywhere"})
            EXPECT_NE(words.find(kept), std::string::npos) << kept;
        ASSERT_TRUE(run.RunUntil(1.0));
        EXPECT_EQ(run.world().Find("PrivacyPolicy"), nullptr);
        EXPECT_EQ(run.scene(), "ParentsPage");
        ASSERT_TRUE(run.RunUntil(1.5));
        EXPECT_EQ(run.scene(), c.to);
        EXPECT_EQ(run.Report()["links"], json::array());
    }
}

// The two switches for grown-ups: each tap turns the music or the sounds off (and on again) at
// once, stores it, and a later visit, in a later start of the game, shows what was stored.
TEST(ParentsPage, TheMusicAndSoundsSwitchesTurnOffAtOnceAndStayOff) {
    json stored;
    {
        MenuRun run(Page(json::array({Tap(0.3, "ui:MusicSwitch"), Tap(0.6, "ui:SoundsSwitch")})));
        auto on = [&](const char* name) { return run.world().Find(name)->GetComponent<Toggle>()->isOn(); };
        ASSERT_TRUE(run.Frames(2));
        EXPECT_TRUE(on("MusicSwitch") && on("SoundsSwitch")) << "on until a grown-up turns them off";
        ASSERT_TRUE(run.RunUntil(0.45));
        EXPECT_FALSE(on("MusicSwitch"));
        EXPECT_TRUE(AudioSource::GroupMuted(AudioGroup::Music));
        EXPECT_FALSE(AudioSource::GroupMuted(AudioGroup::Effects));
        ASSERT_TRUE(run.RunUntil(0.8));
        EXPECT_TRUE(AudioSource::GroupMuted(AudioGroup::Effects));
        stored = run.Report()["preferences"];
        EXPECT_EQ(stored["MusicOn"], 0);
        EXPECT_EQ(stored["SoundsOn"], 0);
    }
    MenuRun again(Page(json::array({Tap(0.3, "ui:SoundsSwitch")}), stored));
    ASSERT_TRUE(again.Frames(2));
    EXPECT_FALSE(again.world().Find("MusicSwitch")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(again.world().Find("SoundsSwitch")->GetComponent<Toggle>()->isOn());
    EXPECT_TRUE(AudioSource::GroupMuted(AudioGroup::Music) && AudioSource::GroupMuted(AudioGroup::Effects));
    ASSERT_TRUE(again.RunUntil(0.5));
    EXPECT_TRUE(again.world().Find("SoundsSwitch")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(AudioSource::GroupMuted(AudioGroup::Effects));
    EXPECT_EQ(again.Report()["preferences"]["SoundsOn"], 1);
}

// The info tab says what is true: the links out of the game are on this page, on the main menu
// (the star) and on our other games' pages, every one behind the grown-ups' question.
TEST(ParentsPage, TheInfoTabSaysWhereTheGameLeadsOutOfItself) {
    MenuRun run(Page(json::array({Tap(0.3, "ui:TabInfo")})));
    ASSERT_TRUE(run.RunUntil(0.6));
    const std::string words = run.Report()["texts"]["InfoText"];
    for (const char* said : {"answers the question", "this page", "the star on the main menu", "our other games",
                             "pickers", "pages in the store", "nothing to buy"})
        EXPECT_NE(words.find(said), std::string::npos) << said;
    EXPECT_EQ(words.find("on this page only"), std::string::npos) << "no longer claimed";
}

// The tabs are one choice: each shows its page; a tap on the tab that is on changes nothing.
TEST(ParentsPage, TheTabsShowOnePageAtATime) {
    MenuRun run(Page(json::array({Tap(0.3, "ui:TabInfo"), Tap(0.6, "ui:TabInfo"), Tap(0.9, "ui:TabLinks")})));
    auto shown = [&] { return std::pair{run.world().Find("LinksPage") != nullptr, run.world().Find("InfoPage") != nullptr}; };
    ASSERT_TRUE(run.Frames(1));
    EXPECT_EQ(shown(), std::pair(true, false));
    ASSERT_TRUE(run.RunUntil(0.5));
    EXPECT_EQ(shown(), std::pair(false, true));
    ASSERT_TRUE(run.RunUntil(0.8));
    EXPECT_EQ(shown(), std::pair(false, true));
    ASSERT_TRUE(run.RunUntil(1.1));
    EXPECT_EQ(shown(), std::pair(true, false));
}

// A link the build leaves empty opens nothing, with a line in the log.
TEST(ParentsPage, AnEmptyLinkOpensNothing) {
    MenuRun run(Page(json::array({Tap(0.3, "ui:SendMail"), Tap(0.5, "ui:RateApp"), Tap(0.7, "ui:LikeOnFacebook")})));
    Application::SetLinkSettings({{"contactMail", ""}, {"storePage", ""}});
    ASSERT_TRUE(run.RunUntil(1.0));
    EXPECT_EQ(run.Report()["links"], json::array());
    EXPECT_EQ(Log::Count("nothing is opened"), 3u);
    Application::SetLinkSettings(ReadBuildLinks(ContentLoader::contentRoot()));
}

// Sounds of the tabs and of the more-apps pages: one slide for each change.
class Slides : public menu_test::MenuWorld {};

TEST_F(Slides, EveryTabChangeSlidesOnce) {
    auto tab = [](const char* name, bool on) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "RectTransform"}},
                      {{"type", "Toggle"}, {"isOn", on}, {"group", {{"ref", "Tabs"}}},
                       {"onValueChanged", {{{"target", "Tabs"}, {"component", "ToggleGroupParentsPage"}, {"operation", "ShowCurrent"}}}}}}}};
    };
    auto page = [](const char* name, bool active) { return json{{"name", name}, {"active", active}}; };
    const json tabs = {{"name", "Tabs"},
                       {"components",
                        {{{"type", "ToggleGroup"}},
                         {{"type", "ToggleGroupParentsPage"},
                          {"toggles", {{{"ref", "Tabs/A"}}, {{"ref", "Tabs/B"}}}},
                          {"pages", {{{"ref", "Tabs/PageA"}}, {{"ref", "Tabs/PageB"}}}}}}},
                       {"children", {tab("A", true), tab("B", false), page("PageA", true), page("PageB", false)}}};
    SetBuild({Menu("ParentsPage", json::array({tabs}))});
    Open("ParentsPage");
    SoundManager::instance->StopBackgroundMusic();
    SoundManager::instance->PlaySlideSound();
    const float oneSlide = Rms(Listen(0.1f));
    Listen(0.4f);
    world.Find("B")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_NEAR(Rms(Listen(0.1f)) / oneSlide, 1, 0.1) << "one slide, though two tabs changed";
    EXPECT_FALSE(world.Find("A")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(world.Find("PageA"));
    EXPECT_TRUE(world.Find("PageB"));
}

}  // namespace
}  // namespace parents_test
