#pragma once

// The links the build names in content/settings.json ("links"), read through
// engine::Application::LinkSetting. Every way out of the game opens one of these (or a promoted
// app's store page, a setting of its banner), and only from behind the parental gate.
namespace links {
inline constexpr const char* StorePage = "storePage";                  // the game's page in the Android store app
inline constexpr const char* StorePageIOS = "storePageIOS";            // the game's page in the iOS store app
inline constexpr const char* OtherApps = "otherApps";                  // the Android store's search for the maker's apps
inline constexpr const char* OtherAppsIOS = "otherAppsIOS";            // the maker's page in the iOS store app
inline constexpr const char* SocialAppPackage = "socialAppPackage";    // Android package of the social network's app
inline constexpr const char* SocialPageApp = "socialPageApp";          // the maker's page inside that app
inline constexpr const char* SocialPageWeb = "socialPageWeb";          // the maker's page on the social network's web site
inline constexpr const char* SocialPageMobileWeb = "socialPageMobileWeb";  // the same page's mobile web site
inline constexpr const char* ContactMail = "contactMail";              // the maker's mail address
}  // namespace links
