/*
 * Drives a menu scene from its set-up to the load of the next one, with PlayerPrefs carrying
 * choices and counters between scenes. Awake and Start prepare input, music, progress and the
 * start date; after that Update looks only at the back key, and the rest runs when called. Menu
 * destinations go through GoTo, while levels and the back key load their scenes directly. All of
 * these first ask Leaving, so the first load requested wins.
 */
#include "menus/UIManager.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundManager.h"
#include "menus/MenuThemes.h"
#include "menus/ParentalGateDoor.h"
#include "menus/RateButtonIOS.h"
#include "menus/ScrollSnapController.h"
#include "parents/LinkNames.h"
#include "parents/OpenLink.h"
#include "parents/SidePage.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoredCoins.h"
#include "progress/UsageEventNames.h"
#include "progress/UserData.h"

using namespace engine;

DateTime UIManager::startDate;
DateTime UIManager::today;

namespace {
constexpr int kMenuFrameRate = 60;
constexpr double kBannerFreeDays = 2.0;  // the maker's other games are not shown in the first two days

SoundManager* Sound() { return SoundManager::instance.get(); }
void ButtonSound() {
    if (SoundManager* s = Sound()) s->PlayButtonSound();
}
void MusicOn() {
    if (SoundManager* s = Sound()) s->PlayBackgroundMusic();
}

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The page the child sees on the scene's paged scroller, or -1 without one.
int ScrollerPage(const World& world) {
    auto* scroller = world.FindObjectOfType<PagedScroller>();
    if (!scroller) Log::Write("No paged scroller in this scene to read the choice from");
    return scroller ? scroller->currentPage() : -1;
}

bool IsSelectionScene(const std::string& scene) { return scene == "CarSelect" || scene == "ThemeSelect"; }
// The grown-ups' pages take the back key themselves (their managers close the privacy overlay first
// and go back to the menu that opened them); their hub leaves it to them, so a press acts once.
bool PageTakesTheBackKey(const std::string& scene) { return scene == "ParentsPage" || scene == "MoreApps"; }
}  // namespace

void UIManager::Awake() {
    // LoadLevel turns multi-touch on for play, so each menu has to turn it off again as it comes
    // up.
    Input::multiTouchEnabled = false;
    if (world().scenes().activeSceneBuildIndex() != 0) {
        MusicOn();  // when the sound service is there already
        UserData progress;  // the first one becomes the shared record; later ones are dropped
        // Called on the shared record and not on `progress`, which may be a dropped duplicate and
        // ends with this block.
        UserData::instance->LoadConfiguration();
    } else {
        Application::SetTargetFrameRate(kMenuFrameRate);
    }
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 0);
}

void UIManager::Start() {
    // Asked for again because the sound service may not have existed in Awake, and in the first
    // scene Awake does not ask for the tune at all.
    if (Sound()) MusicOn();
    else Log::Write("No SoundManager for the menu tune");
    // Has to come before GetDaysPassed below, which subtracts the startDate set here. With a start
    // 47 hours ago the result is about 1.96 and the banners go; at 48 hours it is 2.0 and they
    // stay.
    SetStartDate();
    UpdateCoinCount();
    if (IsSelectionScene(world().scenes().activeSceneName()) && GetDaysPassed() < kBannerFreeDays) {
        if (auto* pages = world().FindObjectOfType<ScrollSnapController>()) pages->HideBanners();
    }
}

void UIManager::Update() {
    if (Input::BackKeyDown() && !PageTakesTheBackKey(world().scenes().activeSceneName())) BackKey();
}

void UIManager::BackKey() {
    // The order counts: during a load the press is ignored outright, and a press that closes the
    // gate is used up there, without a click sound or a change of scene.
    if (Leaving() || menus::CloseParentalGate()) return;
    SceneManager& scenes = world().scenes();
    int index = scenes.activeSceneBuildIndex();
    ButtonSound();
    if (index == 0) {
        Application::Quit();
    } else if (scenes.activeSceneName() == "DailySpin") {
        BackButtonDailySpinClicked();
    } else {
        scenes.LoadScene(index - 1);
    }
}

bool UIManager::Leaving() const { return world().scenes().loadPending(); }

void UIManager::GoTo(const std::string& scene) {
    // Checked before the click sound, so a second tap during the load is silent too.
    if (Leaving()) return;
    ButtonSound();
    MusicOn();
    world().scenes().LoadScene(scene);
}

void UIManager::LoadMainMenu() { GoTo("MainMenu"); }
void UIManager::LoadCarSelect() { GoTo("CarSelect"); }
void UIManager::LoadThemeSelect() { GoTo("ThemeSelect"); }
void UIManager::LoadLevelSelect() { GoTo("LevelSelect"); }

void UIManager::LoadLevel(std::string name) {
    if (Leaving()) return;
    ButtonSound();
    const std::string theme = menus::PlayedTheme();
    const std::string scene = theme + name;
    // "Desert" and "3" ask for scene "Desert3". The check stands before the changes to
    // multi-touch, music and the stored theme, so a refused level leaves the menu as it was.
    if (world().scenes().BuildIndexOf(scene) < 0) {
        // A level that is not built yet: the child stays on the grid, with its tune.
        Log::Write("No level scene " + Log::Excerpt(scene) + " in the build; staying on the level grid");
        return;
    }
    Input::multiTouchEnabled = true;
    if (SoundManager* s = Sound()) s->StopBackgroundMusic();
    // The reported name is lower case, with one special spelling: "KidsRoom" becomes "kids_room",
    // while "GreatWall" becomes plain "greatwall".
    if (name == "8") UsageEvents::Report(usage::Level8Selected, theme == "KidsRoom" ? Lower("Kids_Room") : Lower(theme));
    // The finish line records progress under the stored theme: keep it the one played.
    if (PlayerPrefs::GetString(prefs::SelectedTheme) != theme) PlayerPrefs::SetString(prefs::SelectedTheme, theme);
    // Loaded directly because GoTo would start the menu tune just stopped and click a second time.
    world().scenes().LoadScene(scene);
}

// A side page returns to the menu it was opened from.
void UIManager::OpenSidePage(const std::string& scene) {
    // This write comes before GoTo's own check, so callers test Leaving first.
    PlayerPrefs::SetString(prefs::LastScene, world().scenes().activeSceneName());
    GoTo(scene);
}

void UIManager::LoadDailySpin() {
    if (!Leaving()) OpenSidePage("DailySpin");
}

void UIManager::LoadParentsPage() {
    if (Leaving()) return;
    UsageEvents::Report(usage::FooterButtonClicked, "info_button");
    OpenSidePage("ParentsPage");
}

void UIManager::LoadMoreApps() {
    // Without this check a second tap during the load would be reported and counted as another
    // visit, since GoTo refuses only later.
    if (Leaving()) return;
    UsageEvents::Report(usage::FooterButtonClicked, "more_apps_button");
    CountMoreAppsVisit();
    OpenSidePage("MoreApps");
}

// The more-apps page shuffles its banners from the fourth visit on; the count stops there.
void UIManager::CountMoreAppsVisit() {
    // Once the flag exists the count is frozen. A stored count of 2 becomes 3 and sets no flag; 3
    // becomes 4 and sets it in the same call.
    if (PlayerPrefs::HasKey(prefs::MoreAppsShuffle)) return;
    int visits = PlayerPrefs::GetInt(prefs::MoreAppsClicks);
    // Reached only when the store holds 4 or more without the flag: the flag is added and the
    // count left alone.
    if (visits >= 4) {
        PlayerPrefs::SetInt(prefs::MoreAppsShuffle, 1);
        return;
    }
    PlayerPrefs::SetInt(prefs::MoreAppsClicks, visits + 1);
    if (visits + 1 >= 4) PlayerPrefs::SetInt(prefs::MoreAppsShuffle, 1);
}

void UIManager::BackButtonDailySpinClicked() { parents::ReturnToLastScene(world()); }

// Only reports the press; it loads no scene, unlike BackButtonDailySpinClicked.
void UIManager::BackButtonCarSelection() {
    UsageEvents::Report(usage::BackButtonClicked, "cars_selection_page_back_button");
}

void UIManager::SaveThemeSelection() {
    // The page is passed on unclamped, so ThemeForPage receives -1 when the scene has no scroller.
    const std::string theme = menus::ThemeForPage(ScrollerPage(world()));
    PlayerPrefs::SetString(prefs::SelectedTheme, theme);
    UsageEvents::Report(usage::ThemeSelected, Lower(theme));
}

void UIManager::SaveCarSelection() {
    // Pages count from 0 and cars from 1: page 2 stores car 3. Without a scroller, -1 is raised to
    // 0 and car 1 is stored.
    const int car = std::max(ScrollerPage(world()), 0) + 1;
    PlayerPrefs::SetInt(prefs::SelectedCar, car);
    UsageEvents::Report(usage::CarSelected, "car" + std::to_string(car));
}

void UIManager::UpdateCoinCount() {
    if (Text* label = coins.get()) label->text = std::to_string(prefs::StoredCoins());
}

void UIManager::RateApp() {
    UsageEvents::Report(usage::FooterButtonClicked, "rate_button");
    ButtonSound();
    if (storePage.empty()) parents::OpenLinkSetting(links::StorePage);
    else Application::OpenURL(storePage);
}

void UIManager::RateAppIOS() {
    // The stored number goes from 0 to 1 to 2 and stays there, so the two presses may fall in
    // different runs of the game. It advances to 2 even if the scene has no button to hide.
    switch (PlayerPrefs::GetInt(prefs::RateMenusIOS)) {
        case 0:
            PlayerPrefs::SetInt(prefs::RateMenusIOS, 1);
            break;
        case 1:
            PlayerPrefs::SetInt(prefs::RateMenusIOS, 2);
            if (auto* button = world().FindObjectOfType<RateButtonIOS>()) button->HideButton();
            break;
        default:
            break;
    }
}

// Every hub calls this at Start, but a readable stored date is never rewritten, so the first start
// stays fixed. Unreadable text falls through to the code for a missing date and is replaced by
// now, which begins the banner-free days again.
void UIManager::SetStartDate() {
    if (PlayerPrefs::HasKey(prefs::DateInitialized)) {
        const std::string text = PlayerPrefs::GetString(prefs::DateInitialized);
        if (auto date = DateTime::Parse(text)) {
            startDate = *date;
            return;
        }
        Log::Write("DateInitialized '" + Log::Excerpt(text) + "' is no date; counting the first start from now");
    }
    startDate = DateTime::Now();
    PlayerPrefs::SetString(prefs::DateInitialized, startDate.ToString());
}

// Fractions count: 36 hours give 1.5. The result means something only after SetStartDate has run,
// and the call also moves `today`, which GetHoursPassed leaves alone.
double UIManager::GetDaysPassed() {
    today = DateTime::Now();
    return (today - startDate).TotalDays();
}

double UIManager::GetHoursPassed() { return (DateTime::Now() - startDate).TotalHours(); }
