#pragma once
#include <string>

#include "platform/core/Component.h"

// The parents page: buttons that leave the game for the maker's social page, a mail to the maker,
// the game's store page and the maker's other apps (every target a link the build names), the
// privacy overlay, and the way back to the menu that opened the page (the back button and the
// back key; with the overlay open, they close it first). The page is reached only through the
// parental gate, so its own links ask no second question.
//
// The Android and iOS button sets differ in the handlers their buttons call; a platform's scene
// binds its own set.
class ParentsPageManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> privacyPolicy;  // the overlay, hidden until opened

    void Update() override;

    void LikeOnFacebook();
    void LikeOnFacebookIOS();
    void SendMail();
    void RateApp();
    // The first press ever only records "RateParentsPageIOS"; every later one opens the store page.
    void RateAppIOS();
    void ViewOtherApps();
    void ViewOtherAppsIOS();
    void OpenPrivacyPolicy();
    void ClosePrivacyPolicy();
    void BackButtonClicked();

    // Whether an app with exactly this package name is installed (the platform's package manager).
    static bool checkPackageAppIsPresent(const std::string& package);

private:
    bool PrivacyShowing() const;
};
