/*
 * Ties the names used in scene files to the menus' C++ types: each chain registers one component
 * type, its fields as member pointers and its operations as methods. The work is done in a single
 * function that fills the shared Registry, so it has to run before a scene that uses these
 * components is loaded. GatedAction alone needs a reader of its own, because its onPassed is an
 * event and not a plain value.
 */
#include "menus/MenuComponents.h"

#include "menus/LevelSelectManager.h"
#include "menus/NewGameButton.h"
#include "menus/PageArrow.h"
#include "menus/PaginationToggle.h"
#include "menus/ParentalGateDoor.h"
#include "menus/PortraitLayout.h"
#include "menus/RateButtonIOS.h"
#include "menus/ScrollSnapController.h"
#include "menus/SelectionCards.h"
#include "menus/SpinTheWheel.h"
#include "menus/ThemeBackground.h"
#include "menus/UIManager.h"
#include "platform/content/Registry.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/Text.h"

using namespace engine;

void RegisterMenuComponents() {
    // Taken by reference, so that every Add below goes into the one shared registry.
    auto& r = Registry::Get();
    // The compiler checks the member pointers but not the quoted names. Renaming a member here
    // therefore leaves the scene files valid as long as the string stays, while changing a string
    // means changing the scenes that use it.
    r.Add<UIManager>("UIManager")
        .Field("coins", &UIManager::coins)
        .Field("storePage", &UIManager::storePage)
        .Operation("LoadMainMenu", &UIManager::LoadMainMenu)
        .Operation("LoadCarSelect", &UIManager::LoadCarSelect)
        .Operation("LoadThemeSelect", &UIManager::LoadThemeSelect)
        .Operation("LoadLevelSelect", &UIManager::LoadLevelSelect)
        .Operation("LoadLevel", &UIManager::LoadLevel)
        .Operation("LoadDailySpin", &UIManager::LoadDailySpin)
        .Operation("LoadParentsPage", &UIManager::LoadParentsPage)
        .Operation("LoadMoreApps", &UIManager::LoadMoreApps)
        .Operation("BackButtonDailySpinClicked", &UIManager::BackButtonDailySpinClicked)
        .Operation("BackButtonCarSelection", &UIManager::BackButtonCarSelection)
        .Operation("SaveThemeSelection", &UIManager::SaveThemeSelection)
        .Operation("SaveCarSelection", &UIManager::SaveCarSelection)
        .Operation("UpdateCoinCount", &UIManager::UpdateCoinCount)
        .Operation("RateApp", &UIManager::RateApp)
        .Operation("RateAppIOS", &UIManager::RateAppIOS);
    r.Add<PortraitLayout>("PortraitLayout")
        .Field("anchorMin", &PortraitLayout::anchorMin)
        .Field("anchorMax", &PortraitLayout::anchorMax)
        .Field("anchoredPosition", &PortraitLayout::anchoredPosition)
        .Field("sizeDelta", &PortraitLayout::sizeDelta)
        .Field("referenceResolution", &PortraitLayout::referenceResolution)
        .Field("sprite", &PortraitLayout::sprite)
        .Field("fontSize", &PortraitLayout::fontSize);
    r.Add<RateButtonIOS>("RateButtonIOS").Operation("HideButton", &RateButtonIOS::HideButton);
    // The theme and car managers repeat the names lockGO and selectButton. They do not clash,
    // because each chain binds them to members of its own type; a field added to one has to be
    // added to the other separately.
    r.Add<ThemeSelectionManager>("ThemeSelectionManager")
        .Field("lockGO", &ThemeSelectionManager::lockGO)
        .Field("selectButton", &ThemeSelectionManager::selectButton)
        .Operation("ThemeUnlocked", &ThemeSelectionManager::ThemeUnlocked);
    r.Add<CarSelectionManager>("CarSelectionManager")
        .Field("lockGO", &CarSelectionManager::lockGO)
        .Field("selectButton", &CarSelectionManager::selectButton)
        .Operation("CarUnlocked", &CarSelectionManager::CarUnlocked);
    r.Add<ThemeLockManager>("ThemeLockManager").Field("parent", &ThemeLockManager::parent);
    r.Add<CarLockManager>("CarLockManager").Field("parent", &CarLockManager::parent);
    // Registered by name alone: a scene can place this component but has no fields or operations
    // of it to use.
    r.Add<ThemeBackground>("ThemeBackground");
    // Open goes straight to the store link. The parental gate is asked in the click listener that
    // Awake adds, so a scene binding to this operation does not pass through askParentalGate.
    r.Add<NewGameButton>("NewGameButton")
        .Field("id", &NewGameButton::id)
        .Field("storeLink", &NewGameButton::storeLink)
        .Field("askParentalGate", &NewGameButton::askParentalGate)
        .Field("onlyOnItsPlatform", &NewGameButton::onlyOnItsPlatform)
        .Operation("Open", &NewGameButton::Open);
    // Only what the scene supplies is listed; the level statuses are private and worked out when
    // the grid is created.
    r.Add<LevelSelectManager>("LevelSelectManager")
        .Field("levelButtons", &LevelSelectManager::levelButtons)
        .Field("levelPassed", &LevelSelectManager::levelPassed)
        .Field("levelNext", &LevelSelectManager::levelNext)
        .Field("levelPending", &LevelSelectManager::levelPending);
    r.Add<ScrollSnapController>("ScrollSnapController")
        .Field("pages", &ScrollSnapController::pages)
        .Field("pagination", &ScrollSnapController::pagination)
        .Operation("RememberPageNumber", &ScrollSnapController::RememberPageNumber)
        .Operation("LoadResources", &ScrollSnapController::LoadResources)
        .Operation("HideBanners", &ScrollSnapController::HideBanners);
    r.Add<PaginationToggle>("PaginationToggle")
        .Field("spriteOn", &PaginationToggle::spriteOn)
        .Field("spriteOff", &PaginationToggle::spriteOff)
        .Field("hss", &PaginationToggle::hss)
        .Operation("ValueChanged", &PaginationToggle::ValueChanged);
    r.Add<PageArrow>("PageArrow").Field("scroller", &PageArrow::scroller).Field("direction", &PageArrow::direction);
    r.Add<SpinTheWheel>("SpinTheWheel")
        .Field("overlay", &SpinTheWheel::overlay)
        .Field("backButton", &SpinTheWheel::backButton)
        .Field("waitTomorrowObject", &SpinTheWheel::waitTomorrowObject)
        .Operation("SetSpinDate", &SpinTheWheel::SetSpinDate)
        .Operation("Spin", &SpinTheWheel::Spin)
        .Operation("LoadCar", &SpinTheWheel::LoadCar);
    // onPassed holds calls to other objects, so its JSON goes through ReadBindings with the load
    // context, and each resulting call becomes a listener. The loop only adds and clears nothing
    // beforehand.
    r.Add<GatedAction>("GatedAction")
        .Custom("onPassed",
                [](GatedAction& g, const nlohmann::json& j, const LoadContext& ctx) {
                    // The call is captured by copy because the list from ReadBindings is gone
                    // after the loop, while the listener stays. The event carries no value, so
                    // std::monostate fills the argument the call expects.
                    for (auto& call : ReadBindings(j, ctx)) g.onPassed.AddPersistentListener([call] { call(std::monostate{}); });
                })
        .Operation("Request", &GatedAction::Request);
}
