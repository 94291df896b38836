#pragma once
// Runs of the grown-ups' pages through the game: a page opened with preferences stored before the
// start and a script, and the ways back from it.
#include <string>

#include "../menus/MenuRun.h"

namespace parents_test {

using namespace engine;
using menu_test::MenuRun;
using menu_test::MenuRunOptions;
using menu_test::Tap;
using nlohmann::json;

inline MenuRunOptions SidePage(std::string scene, json script, json preferences = json::object()) {
    MenuRunOptions o;
    o.scene = std::move(scene);
    o.script = std::move(script);
    o.preferences = std::move(preferences);
    return o;
}

// A way back (`back`: the back key or the back square), with what is stored, and where it leads.
struct BackCase {
    const char* back;
    json preferences;
    const char* to;
    std::string Trace() const { return std::string(back) + " " + preferences.dump(); }
};

}  // namespace parents_test
