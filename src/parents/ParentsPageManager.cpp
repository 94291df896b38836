/*
 * Answers the buttons of the parents page: the link handlers play the click sound and open a
 * target looked up by its setting name, and two others show or hide the privacy overlay. The back
 * key is polled in Update and takes the same path as the back button, through BackButtonClicked.
 * The one thing remembered between visits is a preference key written by RateAppIOS.
 */
#include "parents/ParentsPageManager.h"

#include "parents/LinkNames.h"
#include "parents/OpenLink.h"
#include "parents/SidePage.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

namespace {
constexpr const char* kMailQuery = "?subject=Hi!&body=";
}

// An empty name is answered without asking the platform, so a build that names no social app
// package gets the web page.
bool ParentsPageManager::checkPackageAppIsPresent(const std::string& package) {
    return !package.empty() && Application::IsPackageInstalled(package);
}

void ParentsPageManager::Update() {
    if (Input::BackKeyDown()) BackButtonClicked();
}

void ParentsPageManager::LikeOnFacebook() {
    parents::PlayButtonSound();
    const bool app = checkPackageAppIsPresent(Application::LinkSetting(links::SocialAppPackage));
    parents::OpenLinkSetting(app ? links::SocialPageApp : links::SocialPageWeb);
}

void ParentsPageManager::LikeOnFacebookIOS() {
    parents::PlayButtonSound();
    parents::OpenLinkSetting(links::SocialPageMobileWeb);
}

void ParentsPageManager::SendMail() {
    parents::PlayButtonSound();
    const std::string address = Application::LinkSetting(links::ContactMail);
    // Without an address the link is passed on empty; adding the prefix and query anyway would
    // make a mail link with no recipient.
    parents::OpenLink(address.empty() ? "" : "mailto:" + address + kMailQuery, "the contact mail");
}

void ParentsPageManager::RateApp() {
    parents::PlayButtonSound();
    parents::OpenLinkSetting(links::StorePage);
}

void ParentsPageManager::RateAppIOS() {
    parents::PlayButtonSound();
    // The key's presence decides, not its value, so deleting it makes the next press a recording
    // one again.
    if (PlayerPrefs::HasKey(prefs::RateParentsPageIOS)) parents::OpenLinkSetting(links::StorePageIOS);
    else PlayerPrefs::SetInt(prefs::RateParentsPageIOS, 1);
}

void ParentsPageManager::ViewOtherApps() {
    parents::PlayButtonSound();
    parents::OpenLinkSetting(links::OtherApps);
}

void ParentsPageManager::ViewOtherAppsIOS() {
    parents::PlayButtonSound();
    parents::OpenLinkSetting(links::OtherAppsIOS);
}

// An overlay reference that yields no object counts as not showing, so going back then leaves the
// page.
bool ParentsPageManager::PrivacyShowing() const {
    GameObject* overlay = privacyPolicy.get();
    return overlay && overlay->activeSelf();
}

void ParentsPageManager::OpenPrivacyPolicy() {
    parents::PlayButtonSound();
    if (GameObject* overlay = privacyPolicy.get()) overlay->SetActive(true);
}

void ParentsPageManager::ClosePrivacyPolicy() {
    parents::PlayButtonSound();
    if (GameObject* overlay = privacyPolicy.get()) overlay->SetActive(false);
}

void ParentsPageManager::BackButtonClicked() {
    // ReturnToLastScene makes this check too, but closing the overlay does not; without it here, a
    // press during a scene change would still close the overlay with a click.
    if (world().scenes().loadPending()) return;
    if (PrivacyShowing()) ClosePrivacyPolicy();  // the page stays
    else parents::ReturnToLastScene(world());
}
