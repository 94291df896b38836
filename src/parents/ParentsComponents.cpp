/*
 * Registers the parents area's components under the names of their classes, tying each field and
 * operation name to a member. The names are plain strings that the compiler does not check against
 * data using them, so renaming a member in C++ need not change its string here.
 */
#include "parents/ParentsComponents.h"

#include "parents/LocalizedText.h"
#include "parents/MoreAppsManager.h"
#include "parents/ParentalGate.h"
#include "parents/ParentsPageManager.h"
#include "parents/SoundSwitch.h"
#include "parents/ToggleGroupParentsPage.h"
#include "platform/content/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void RegisterParentsComponents() {
    auto& r = Registry::Get();
    // Ask is left out: it takes a C++ callback, while GenerateEquationCall takes a scene name and
    // builds that callback itself. The two answer lists pair by index: with 4 buttons and 3
    // labels, the gate hides the fourth button.
    r.Add<ParentalGate>("ParentalGate")
        .Field("answersButtons", &ParentalGate::answersButtons)
        .Field("answersTexts", &ParentalGate::answersTexts)
        .Field("equation", &ParentalGate::equation)
        .Field("lockOut", &ParentalGate::lockOut)
        .Field("timer", &ParentalGate::timer)
        .Operation("GenerateEquationCall", &ParentalGate::GenerateEquationCall)
        .Operation("Answered", &ParentalGate::Answered)
        .Operation("Close", &ParentalGate::Close);
    // Both platforms' handlers are registered in every build, so either button set can be bound.
    r.Add<ParentsPageManager>("ParentsPageManager")
        .Field("privacyPolicy", &ParentsPageManager::privacyPolicy)
        .Operation("LikeOnFacebook", &ParentsPageManager::LikeOnFacebook)
        .Operation("LikeOnFacebookIOS", &ParentsPageManager::LikeOnFacebookIOS)
        .Operation("SendMail", &ParentsPageManager::SendMail)
        .Operation("RateApp", &ParentsPageManager::RateApp)
        .Operation("RateAppIOS", &ParentsPageManager::RateAppIOS)
        .Operation("ViewOtherApps", &ParentsPageManager::ViewOtherApps)
        .Operation("ViewOtherAppsIOS", &ParentsPageManager::ViewOtherAppsIOS)
        .Operation("OpenPrivacyPolicy", &ParentsPageManager::OpenPrivacyPolicy)
        .Operation("ClosePrivacyPolicy", &ParentsPageManager::ClosePrivacyPolicy)
        .Operation("BackButtonClicked", &ParentsPageManager::BackButtonClicked);
    r.Add<ToggleGroupParentsPage>("ToggleGroupParentsPage")
        .Field("toggles", &ToggleGroupParentsPage::toggles)
        .Field("pages", &ToggleGroupParentsPage::pages)
        .Operation("ShowCurrent", &ToggleGroupParentsPage::ShowCurrent);
    // LocalizedText reads the key in Awake, so a value set after that has no effect on the label.
    r.Add<LocalizedText>("LocalizedText").Field("key", &LocalizedText::key);
    // The enum is given as name and value pairs; a new Sound value needs its own pair here to be
    // set by name.
    r.Add<SoundSwitch>("SoundSwitch").Enum("sound", &SoundSwitch::sound, {{"Music", SoundSwitch::Sound::Music}, {"Sounds", SoundSwitch::Sound::Sounds}});
    // Order in banners is the scene's order, which the page shows until shuffling starts.
    r.Add<MoreAppsManager>("MoreAppsManager")
        .Field("banners", &MoreAppsManager::banners)
        .Operation("BackButtonClicked", &MoreAppsManager::BackButtonClicked)
        .Operation("PageChanged", &MoreAppsManager::PageChanged)
        .Operation("ShuffleBanners", &MoreAppsManager::ShuffleBanners);
}
