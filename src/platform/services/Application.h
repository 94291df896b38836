#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Opens links out of the game. The real one hands the link to the system; tests install a recorder.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// Application services: quit, target frame rate, the per-application data folder, links, and the
// installed-package query (answered by Android's package manager; false everywhere else).
class Application {
public:
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Where preferences and progress live. Set once at start (--data-dir, or SDL's per-user folder).
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);
    // The platform's writable folder for this user and application (made when missing); empty
    // when the platform has none.
    static std::filesystem::path UserDataFolder(const std::string& organisation, const std::string& application);

    static void OpenURL(const std::string& url);
    static void SetLinkOpener(LinkOpener* opener);  // nullptr restores the system opener
    // Every link asked for since the run began (or the list was forgotten), in order.
    static const std::vector<std::string>& openedLinks();
    static void ForgetOpenedLinks();

    // The links the build names (its store pages, the maker's pages, the contact address), by name.
    // A name the build does not give reads empty.
    static void SetLinkSettings(std::map<std::string, std::string> links);
    static std::string LinkSetting(const std::string& name);

    // Whether an app with exactly this package name is installed: Android's package manager
    // answers; every other platform knows no other app and answers false.
    static bool IsPackageInstalled(const std::string& packageName);
    // Tests stand in for a device's installed apps; an empty function restores the platform's answer.
    static void SetPackageQuery(std::function<bool(const std::string&)> query);
    static std::string platform();  // "Linux", "Android", "iOS", "Emscripten", ...
    // Tests stand in for another platform; an empty name restores the system's answer.
    static void SetPlatform(std::string name);

    // The languages the person using the device prefers, most wanted first, as lower-case language
    // codes without their country ("pt" for pt_BR): the system's preferred locales (in a browser,
    // its languages). Empty when the system names none.
    static std::vector<std::string> PreferredLanguages();
};

// A link opener that remembers what it was asked to open, for tests and headless runs.
class RecordingLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

}  // namespace engine
