#pragma once
// A headless run of the game's menus through the Game class: a data folder of its own (with
// preferences written before the start when a test needs them), an input script, and the clock
// the menus read, set by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/DateTime.h"
#include "platform/services/PlayerPrefs.h"
#include "support/TempDir.h"

namespace menu_test {

using namespace engine;
using nlohmann::json;

// 1 March 2027, 10:00: the menus' "now" unless a test moves it.
inline DateTime StartOfTests() { return DateTime{2027, 3, 1, 10, 0, 0}; }

struct MenuRunOptions {
    std::string scene;                             // empty: the first scene of the build
    json script = json::array();                   // input steps
    json preferences = json::object();             // stored before the game starts
    DateTime now = StartOfTests();
    bool drawn = false;                            // draws offscreen (screenshots)
    int width = 1280, height = 720;
    std::string lang = "en";                       // of the grown-ups' words
};

class MenuRun {
public:
    explicit MenuRun(const MenuRunOptions& o = {}) : dir_("menus") {
        Log::SetEcho(false);
        Log::Clear();
        now_ = o.now;
        DateTime::SetClock([this] { return now_; });
        std::filesystem::create_directories(dir_ / "data");
        if (!o.preferences.empty()) std::ofstream(dir_ / "data/prefs.json") << o.preferences.dump();
        std::ofstream(dir_ / "input.json") << o.script.dump();
        Options options;
        options.headless = true;
        options.scene = o.scene;
        options.inputScript = (dir_ / "input.json").string();
        options.dataDir = (dir_ / "data").string();
        options.seed = 1;
        options.width = o.width;
        options.height = o.height;
        options.lang = o.lang;
        if (o.drawn) options.screenshot = (dir_ / "unused.png").string();
        game_ = std::make_unique<Game>(options);
    }
    ~MenuRun() {
        game_.reset();
        DateTime::SetClock({});
    }
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    Game& game() { return *game_; }
    World& world() { return game_->world(); }
    std::string scene() { return world().scenes().activeSceneName(); }
    const std::filesystem::path& folder() const { return dir_.path(); }
    void SetNow(DateTime now) { now_ = now; }

    // Plays frames until `seconds` of the run have passed; false once the game stopped (a quit, or
    // a script error, which fails the test).
    bool RunUntil(double seconds) {
        while (Time::unscaledTime() + Game::FixedFrameTime() <= seconds + 1e-6) {
            if (!game_->Frame(Game::FixedFrameTime())) {
                EXPECT_EQ(game_->error(), "");
                return false;
            }
        }
        return true;
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!game_->Frame(Game::FixedFrameTime())) return false;
        return true;
    }
    json Report() { return BuildRunReport(world()); }

private:
    test_support::TempDir dir_;
    DateTime now_;
    std::unique_ptr<Game> game_;
};

// Steps of an input script.
inline json Tap(double at, const std::string& target) { return {{"at", at}, {"tap", target}}; }
// A finger's swipe across the middle of the screen, most of a page wide, still moving when it
// lifts: right to left turns to the next page.
inline std::vector<json> Swipe(double at, bool toNext, int width = 1280, int height = 720) {
    const int y = height / 2, from = toNext ? width * 85 / 100 : width * 15 / 100, to = toNext ? width * 15 / 100 : width * 85 / 100;
    const std::string start = "point:" + std::to_string(from) + "," + std::to_string(y);
    return {{{"at", at}, {"press", start}},
            {{"at", at + 0.1}, {"move", "point:" + std::to_string(to) + "," + std::to_string(y)}},
            {{"at", at + 0.1}, {"release", start}}};
}
inline json Script(std::initializer_list<std::vector<json>> parts) {
    json out = json::array();
    for (const auto& part : parts)
        for (const json& step : part) out.push_back(step);
    return out;
}

}  // namespace menu_test
