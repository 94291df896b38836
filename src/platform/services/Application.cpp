#include "platform/services/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/services/AndroidPackages.h"
#include "platform/services/SystemLinks.h"

namespace engine {
namespace {
struct AppState {
    bool quit = false;
    int targetFrameRate = -1;
    std::filesystem::path dataPath = ".";
    // Not owned: whoever installs an opener keeps it alive until another, or nullptr, takes its
    // place.
    LinkOpener* opener = nullptr;
    std::vector<std::string> links;
    std::map<std::string, std::string> linkSettings;
    std::function<bool(const std::string&)> packageQuery;
    std::string platform;
};
// Built on the first call, so it is ready even for code that runs before main.
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
// A reference to the live value: a later SetPersistentDataPath changes what a holder of it sees.
const std::filesystem::path& Application::persistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path dir) { State().dataPath = std::move(dir); }
std::filesystem::path Application::UserDataFolder(const std::string& organisation, const std::string& application) {
    char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!pref) return {};
    std::filesystem::path path = pref;
    SDL_free(pref);
    return path;
}
void Application::SetLinkOpener(LinkOpener* opener) { State().opener = opener; }

const std::vector<std::string>& Application::openedLinks() { return State().links; }
void Application::ForgetOpenedLinks() { State().links.clear(); }

void Application::OpenURL(const std::string& url) {
    // Recorded before it is opened, so the list has the link whichever opener is installed.
    State().links.push_back(url);
    (State().opener ? *State().opener : SystemLinks()).Open(url);
}

void Application::SetLinkSettings(std::map<std::string, std::string> links) { State().linkSettings = std::move(links); }

std::string Application::LinkSetting(const std::string& name) {
    // Looked up with find, as operator[] would add an empty entry for an unknown name.
    auto it = State().linkSettings.find(name);
    return it == State().linkSettings.end() ? std::string() : it->second;
}

void Application::SetPackageQuery(std::function<bool(const std::string&)> query) { State().packageQuery = std::move(query); }

bool Application::IsPackageInstalled(const std::string& packageName) {
    if (State().packageQuery) return State().packageQuery(packageName);
#if defined(__ANDROID__)
    return AndroidPackageInstalled(packageName);
#else
    (void)packageName;  // no package manager here: no other app is known
    return false;
#endif
}

std::string Application::platform() { return State().platform.empty() ? SDL_GetPlatform() : State().platform; }
void Application::SetPlatform(std::string name) { State().platform = std::move(name); }

std::vector<std::string> Application::PreferredLanguages() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return languages;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Locales that differ only by country collapse into their first place: pt_BR, en_US, pt_PT
        // gives "pt", "en".
        if (!code.empty() && std::find(languages.begin(), languages.end(), code) == languages.end()) languages.push_back(code);
    }
    SDL_free(locales);
    return languages;
}

}  // namespace engine
