/*
 * Gathers the state of a run into one JSON object, which RunGame prints after the last frame when
 * a report is asked for. BuildRunReport takes the player, the level, the texts and the controls
 * from the world as it stands at the call, and the rest from process-wide services such as Time
 * and PlayerPrefs.
 */
#include "app/RunReport.h"

#include "level/LevelReport.h"
#include "parents/Language.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/UsageEvents.h"
#include "zones/ZoneReport.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Every control shown, by object name (the first of a name): its rect on the screen in pixels
// (from the bottom left), how opaque its picture is, and whether a tap on it acts.
nlohmann::json ControlsReport(World& world) {
    // Starts as an object, not null, so a scene without controls reports {}.
    nlohmann::json controls = nlohmann::json::object();
    for (Selectable* control : world.FindObjectsOfType<Selectable>()) {
        GameObject& o = control->gameObject();
        auto* rt = o.GetComponent<RectTransform>();
        // Hidden controls are passed over before they claim a name, so a shown one with the same
        // name still gets in.
        if (!rt || !o.activeInHierarchy() || controls.contains(o.name())) continue;
        const Rect r = rt->ScreenRect();
        auto* picture = o.GetComponent<Graphic>();
        controls[o.name()] = {{"x", r.x},
                              {"y", r.y},
                              {"width", r.width},
                              {"height", r.height},
                              {"opacity", picture ? picture->color.a : 1.0f},
                              {"live", control->enabled() && control->IsInteractable()}};
    }
    return controls;
}
}  // namespace

nlohmann::json BuildRunReport(World& world) {
    nlohmann::json report;
    report["scene"] = world.scenes().activeSceneName();
    report["scenes"] = world.scenes().history();
    report["language"] = language::current();  // of the grown-ups' words
    report["frames"] = Time::frameCount();
    report["time"] = Time::time();
    if (GameObject* player = world.FindWithTag("Player")) {
        Vector3 p = player->transform().position();
        float rotation = player->transform().rotation();
        // Brings the angle to a signed tilt: 350 becomes -10, while 180 stays 180.
        if (rotation > 180) rotation -= 360;
        // The speeds start at zero so that both keys are there even for a player without a body.
        nlohmann::json truck = {{"x", p.x}, {"y", p.y}, {"rotation", rotation}, {"vx", 0.0}, {"vy", 0.0}};
        if (auto* body = player->GetComponent<Rigidbody2D>()) {
            truck["vx"] = body->velocity().x;
            truck["vy"] = body->velocity().y;
        }
        truck["wheels"] = WheelsReport(*player);
        report["player"] = truck;
    } else {
        // An explicit null keeps the key in scenes that have no player, such as a menu.
        report["player"] = nullptr;
    }
    report["effects"] = WeatherEffectsReport();
    report["particles"] = ParticlesReport(world);
    report["level"] = LevelReport(world);
    nlohmann::json texts = nlohmann::json::object();
    // A later label of the same object name replaces the earlier one, unlike the controls, where
    // the first stays.
    for (Text* label : world.FindObjectsOfType<Text>())
        if (label->enabled()) texts[label->gameObject().name()] = label->text;
    report["texts"] = texts;
    report["controls"] = ControlsReport(world);
    nlohmann::json prefs = nlohmann::json::object();
    // The visit stores each preference as its own JSON type. The key is captured anew by name
    // because a C++17 lambda may not capture a structured binding directly.
    for (const auto& [key, value] : PlayerPrefs::Entries())
        std::visit([&, &key = key](const auto& v) { prefs[key] = v; }, value);
    report["preferences"] = prefs;
    nlohmann::json events = nlohmann::json::array();
    // Each event becomes a two-element array, so repeated names are all kept, in order; as keys of
    // an object they would collapse into one.
    for (const auto& [name, value] : UsageEvents::reported()) events.push_back({name, value});
    report["events"] = events;
    report["links"] = Application::openedLinks();
    return report;
}
