/*
 * Turns an animator controller's JSON into an AnimatorController whose names are resolved and
 * checked, so that a content mistake stops the load with the place it was found. Nested readers go
 * from controller to state, clip, track and key, each passing down a LoadContext whose field grows
 * by one step, and all of them send their objects through one key checker that refuses unknown
 * settings. Parameters and state names are gathered before any transition is read, because
 * transitions are checked against both and store the index of their target. The same reading
 * serves controllers written inline and those fetched through Resources.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/anim/AnimatorController.h"
#include "platform/content/Codec.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Registry.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {
using nlohmann::json;

// The place inside the controller being read, appended to the field of the outer context.
LoadContext Within(const LoadContext& ctx, const std::string& part) {
    LoadContext inner = ctx;
    // The empty case avoids a leading dot: "states" at the top, then "states.0" and
    // "states.0.name" further in.
    inner.field = ctx.field.empty() ? part : ctx.field + "." + part;
    return inner;
}

// Reads an object whose keys must all be known; "comment" is always allowed.
void ReadKeys(const json& j, const LoadContext& ctx, const std::map<std::string, std::function<void(const json&, const LoadContext&)>>& readers) {
    // Readers run in the order the JSON object iterates, which for nlohmann::json is by key name
    // and not as written, so no reader may count on another having run. Required keys are not
    // noticed here; callers test for them. The code after a Fail relies on it throwing: the reader
    // found below is used without another check.
    if (!j.is_object()) ctx.Fail("expected an object");
    for (auto& [key, value] : j.items()) {
        if (key == "comment") continue;
        auto reader = readers.find(key);
        if (reader == readers.end()) Within(ctx, key).Fail("unknown setting");
        reader->second(value, Within(ctx, key));
    }
}

const std::map<std::string, AnimatedProperty> kProperties = {
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},       {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},       {"sprite", AnimatedProperty::Sprite}};

const std::map<std::string, KeyEase> kEases = {
    {"Linear", KeyEase::Linear}, {"Step", KeyEase::Step},           {"Smooth", KeyEase::Smooth},
    {"InQuad", KeyEase::InQuad}, {"OutQuad", KeyEase::OutQuad},     {"InOutQuad", KeyEase::InOutQuad},
    {"OutExpo", KeyEase::OutExpo}};

// A key's value for the track's property; sets how many components the track writes.
void ReadValue(AnimationTrack& track, Keyframe& key, const json& j, const LoadContext& ctx) {
    // Fills the key's value from the front and returns how many numbers were given; the rest stay
    // 0. The upper bound passed in must not exceed 4, the size of Keyframe::value.
    auto numbers = [&](size_t lo, size_t hi) {
        auto n = DecodeNumbers(j, ctx, lo, hi);
        for (size_t i = 0; i < n.size(); ++i) key.value[i] = n[i];
        return static_cast<int>(n.size());
    };
    // Stays 1 for rotation, alpha and sprite, so those tracks pass the count check below.
    int components = 1;
    switch (track.property) {
        case AnimatedProperty::Position: components = numbers(2, 3); break;
        case AnimatedProperty::Scale:
            // A bare number scales x and y alike: 0.5 becomes {0.5, 0.5, 1, 0} with two
            // components, so the object's own z scale is kept.
            if (j.is_number()) {
                key.value = {j.get<float>(), j.get<float>(), 1, 0};
                components = 2;
            } else {
                components = numbers(2, 3);
            }
            break;
        case AnimatedProperty::Rotation:
        // Alpha sits in the first slot, not in the fourth where a colour keeps it.
        case AnimatedProperty::Alpha: key.value[0] = Codec<float>::Decode(j, ctx); break;
        case AnimatedProperty::Color: {
            Color c = Codec<Color>::Decode(j, ctx);
            key.value = {c.r, c.g, c.b, c.a};
            components = 4;
            break;
        }
        case AnimatedProperty::Sprite: key.sprite = Codec<std::string>::Decode(j, ctx); break;
    }
    // The first key sets the count and later ones must match it: a position track starting with
    // [1, 2] refuses [1, 2, 3]. A scale track may mix 0.5 and [1, 2], as both count as two.
    if (!track.keys.empty() && components != track.components)
        ctx.Fail("every key of a track needs as many values as the first");
    track.components = components;
}

// [time, value] or {"time", "value", "ease"}; the ease is how the value arrives at this key.
Keyframe ReadKey(AnimationTrack& track, KeyEase trackEase, const json& j, const LoadContext& ctx) {
    Keyframe key;
    // A picture cannot be blended, so sprite keys do not take the track's ease. This is the
    // starting value; an "ease" written on the key itself replaces it below.
    key.ease = track.property == AnimatedProperty::Sprite ? KeyEase::Step : trackEase;
    if (j.is_array()) {
        if (j.size() != 2) ctx.Fail("expected a key as [time, value]");
        key.time = Codec<float>::Decode(j[0], ctx);
        ReadValue(track, key, j[1], ctx);
    } else {
        if (!j.is_object() || !j.contains("time") || !j.contains("value"))
            ctx.Fail("expected a key as [time, value] or {\"time\", \"value\", \"ease\"}");
        ReadKeys(j, ctx, {{"time", [&](const json& v, const LoadContext& c) { key.time = Codec<float>::Decode(v, c); }},
                          {"value", [&](const json& v, const LoadContext& c) { ReadValue(track, key, v, c); }},
                          {"ease", [&](const json& v, const LoadContext& c) { key.ease = DecodeEnum(v, c, kEases); }}});
    }
    if (key.time < 0) ctx.Fail("a key's time cannot be negative");
    // The new key is not in the track yet, so back() is the one before it. Equal times are
    // accepted; only going backwards fails.
    if (!track.keys.empty() && key.time < track.keys.back().time) ctx.Fail("keys must come in order of time");
    return key;
}

AnimationTrack ReadTrack(const json& j, const LoadContext& ctx) {
    // A track returned from here has at least one key, which ReadClip needs when it takes the last
    // key's time.
    AnimationTrack track;
    if (!j.is_object() || !j.contains("property") || !j.contains("keys")) ctx.Fail("a track needs \"property\" and \"keys\"");
    // The property first: it says how the keys read.
    track.property = DecodeEnum(j["property"], Within(ctx, "property"), kProperties);
    // Read ahead, like the property, because it is handed to each key as its default.
    KeyEase ease = KeyEase::Linear;
    if (j.contains("ease")) ease = DecodeEnum(j["ease"], Within(ctx, "ease"), kEases);
    // The empty readers for "property" and "ease" mark those names as known, since their values
    // were taken above. A path of "." is stored as "", the form that stands for the animator's own
    // object.
    ReadKeys(j, ctx, {{"path", [&](const json& v, const LoadContext& c) {
                           track.path = Codec<std::string>::Decode(v, c);
                           if (track.path == ".") track.path.clear();
                       }},
                      {"property", [](const json&, const LoadContext&) {}},
                      {"ease", [](const json&, const LoadContext&) {}},
                      {"keys", [&](const json& v, const LoadContext& c) {
                           if (!v.is_array() || v.empty()) c.Fail("expected a list of keys");
                           for (size_t i = 0; i < v.size(); ++i)
                               track.keys.push_back(ReadKey(track, ease, v[i], Within(c, std::to_string(i))));
                       }}});
    return track;
}

// Checked here so that a misspelt operation names the animation file; bound per animator later.
AnimationEvent ReadEvent(const json& j, const LoadContext& ctx) {
    AnimationEvent event;
    if (!j.is_object() || !j.contains("time") || !j.contains("component") || !j.contains("operation"))
        ctx.Fail("an event needs \"time\", \"component\" and \"operation\"");
    std::string component, operation;
    // The target is decoded just to make sure it is a string, and the argument is accepted as it
    // stands; both travel on inside the binding.
    ReadKeys(j, ctx, {{"time", [&](const json& v, const LoadContext& c) { event.time = Codec<float>::Decode(v, c); }},
                      {"target", [&](const json& v, const LoadContext& c) { Codec<std::string>::Decode(v, c); }},
                      {"component", [&](const json& v, const LoadContext& c) { component = Codec<std::string>::Decode(v, c); }},
                      {"operation", [&](const json& v, const LoadContext& c) { operation = Codec<std::string>::Decode(v, c); }},
                      {"argument", [](const json&, const LoadContext&) {}}});
    if (event.time < 0) Within(ctx, "time").Fail("an event's time cannot be negative");
    // The component type has to be registered before a controller naming it is read, otherwise the
    // load fails here.
    const ComponentTypeInfo* type = Registry::Get().Find(component);
    if (!type) Within(ctx, "component").Fail("unknown component type " + component);
    if (!type->operations.contains(operation)) Within(ctx, "operation").Fail(component + " has no operation " + operation);
    // The binding is the event's own JSON without its time and with a target filled in: {"time":
    // 0.5, "component": C, "operation": O} is kept as {"component": C, "operation": O, "target":
    // "."}.
    event.binding = j;
    event.binding.erase("time");
    if (!event.binding.contains("target")) event.binding["target"] = ".";
    return event;
}

// Needs the controller's bools, triggers and complete list of state names to be in place already.
AnimatorTransition ReadTransition(const AnimatorController& c, const json& j, const LoadContext& ctx) {
    AnimatorTransition t;
    ReadKeys(j, ctx, {{"to", [&](const json& v, const LoadContext& x) { t.to = Codec<std::string>::Decode(v, x); }},
                      {"trigger", [&](const json& v, const LoadContext& x) {
                           std::string name = Codec<std::string>::Decode(v, x);
                           if (!c.triggers.contains(name)) x.Fail("no trigger '" + name + "' among the parameters");
                           // The last value means nothing for a trigger. A transition can name one
                           // trigger at most, but several bools, and all of them must hold.
                           t.conditions.push_back({name, true, true});
                       }},
                      {"bools", [&](const json& v, const LoadContext& x) {
                           if (!v.is_object()) x.Fail("expected {\"name\": true or false}");
                           for (auto& [name, value] : v.items()) {
                               if (!c.bools.contains(name)) Within(x, name).Fail("no bool '" + name + "' among the parameters");
                               t.conditions.push_back({name, false, Codec<bool>::Decode(value, Within(x, name))});
                           }
                       }},
                      {"atEnd", [&](const json& v, const LoadContext& x) { t.atEnd = Codec<bool>::Decode(v, x); }}});
    if (t.to.empty()) ctx.Fail("a transition needs \"to\"");
    int target = c.IndexOf(t.to);
    // Tested while still signed: -1 cast to size_t would become a huge index.
    if (target < 0) Within(ctx, "to").Fail("no state '" + t.to + "'");
    // With nothing to wait for, a transition would hold at once. An empty "bools" object adds no
    // condition, so it does not satisfy this by itself.
    if (t.conditions.empty() && !t.atEnd) ctx.Fail("a transition needs a \"trigger\", \"bools\" or \"atEnd\"");
    t.target = static_cast<size_t>(target);
    return t;
}

// Reads a state's clip and speed from the same object, but hands its transitions back unread, as a
// pointer into j. That pointer is valid as long as j is, and stays as the caller set it when there
// is no list; speed likewise keeps its value when not given.
void ReadClip(AnimationClip& clip, float& speed, const json& j, const LoadContext& ctx, const json*& transitions) {
    float length = 0;
    ReadKeys(j, ctx, {{"name", [](const json&, const LoadContext&) {}},
                      {"loop", [&](const json& v, const LoadContext& c) { clip.loop = Codec<bool>::Decode(v, c); }},
                      {"length", [&](const json& v, const LoadContext& c) { length = Codec<float>::Decode(v, c); }},
                      {"speed", [&](const json& v, const LoadContext& c) {
                           speed = Codec<float>::Decode(v, c);
                           if (speed < 0) c.Fail("a clip plays forward: speed is 0 or more");
                       }},
                      {"tracks", [&](const json& v, const LoadContext& c) {
                           if (!v.is_array()) c.Fail("expected a list of tracks");
                           for (size_t i = 0; i < v.size(); ++i) clip.tracks.push_back(ReadTrack(v[i], Within(c, std::to_string(i))));
                       }},
                      {"events", [&](const json& v, const LoadContext& c) {
                           if (!v.is_array()) c.Fail("expected a list of events");
                           for (size_t i = 0; i < v.size(); ++i) clip.events.push_back(ReadEvent(v[i], Within(c, std::to_string(i))));
                       }},
                      {"transitions", [&](const json& v, const LoadContext& c) {
                           if (!v.is_array()) c.Fail("expected a list of transitions");
                           transitions = &v;
                       }}});
    // Playback walks the events by time, while content may list them in any order. The stable sort
    // keeps events of equal time in their written order.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // A written length can extend the clip but not cut it: with length 1, a last key at 0.8 and an
    // event at 1.5, the clip lasts 1.5 seconds; with length 2 it holds until 2.
    for (const auto& t : clip.tracks) length = std::max(length, t.keys.back().time);
    for (const auto& e : clip.events) length = std::max(length, e.time);
    clip.length = length;
}

}  // namespace

const AnimatorState* AnimatorController::Find(const std::string& name) const {
    int i = IndexOf(name);
    // Points into the states vector, so it must not be kept across a change to that list.
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// A linear search giving -1 for an unknown name. FromJson also calls it while the list is still
// growing, to catch duplicates.
int AnimatorController::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& label, const LoadContext& ctx) {
    auto c = std::make_shared<AnimatorController>();
    c->label = label;
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so
    // contains() comes first. The list must have an entry because defaultState 0 has to name a
    // real state.
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty())
        ctx.Fail("an animator controller needs a list \"states\"");
    // Parameters and state names first: transitions refer to both.
    std::string defaultName;
    // "states" and "anyState" are merely recognised here, the latter also checked to be a list,
    // and are read further down once the parameters are complete.
    ReadKeys(j, ctx, {{"bools", [&](const json& v, const LoadContext& x) {
                           if (!v.is_object()) x.Fail("expected {\"name\": starting value}");
                           for (auto& [name, value] : v.items()) c->bools[name] = Codec<bool>::Decode(value, Within(x, name));
                       }},
                      {"triggers", [&](const json& v, const LoadContext& x) {
                           for (auto& name : Codec<std::vector<std::string>>::Decode(v, x)) c->triggers.insert(name);
                       }},
                      {"defaultState", [&](const json& v, const LoadContext& x) { defaultName = Codec<std::string>::Decode(v, x); }},
                      {"states", [](const json&, const LoadContext&) {}},
                      {"anyState", [](const json& v, const LoadContext& x) {
                           if (!v.is_array()) x.Fail("expected a list of transitions");
                       }}});
    for (const auto& [name, value] : c->bools)
        if (c->triggers.contains(name)) Within(ctx, "triggers").Fail("'" + name + "' is both a bool and a trigger");

    const json& states = j["states"];
    // The first pass takes names alone, so that a transition in state 0 can lead to state 3.
    for (size_t i = 0; i < states.size(); ++i) {
        LoadContext at = Within(ctx, "states." + std::to_string(i));
        if (!states[i].is_object() || !states[i].contains("name")) at.Fail("a state needs a \"name\"");
        AnimatorState s;
        s.name = Codec<std::string>::Decode(states[i]["name"], Within(at, "name"));
        // The list holds just the states before this one, so any match is a duplicate. Unique
        // names make every later lookup by name unambiguous.
        if (c->IndexOf(s.name) >= 0) Within(at, "name").Fail("two states are named '" + s.name + "'");
        c->states.push_back(std::move(s));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        // This reference stays good because the second pass adds no states; its indexes match
        // those of the JSON list.
        AnimatorState& s = c->states[i];
        LoadContext at = Within(ctx, "states." + std::to_string(i) + " (" + s.name + ")");
        const json* transitions = nullptr;
        ReadClip(s.clip, s.speed, states[i], at, transitions);
        if (transitions)
            for (size_t k = 0; k < transitions->size(); ++k)
                s.transitions.push_back(ReadTransition(*c, (*transitions)[k], Within(at, "transitions." + std::to_string(k))));
    }
    if (j.contains("anyState"))
        for (size_t k = 0; k < j["anyState"].size(); ++k)
            c->anyState.push_back(ReadTransition(*c, j["anyState"][k], Within(ctx, "anyState." + std::to_string(k))));
    // Without a default name, defaultState stays 0, the first state listed.
    if (!defaultName.empty()) {
        int d = c->IndexOf(defaultName);
        if (d < 0) Within(ctx, "defaultState").Fail("no state '" + defaultName + "'");
        c->defaultState = static_cast<size_t>(d);
    }
    return c;
}

void AnimatorController::InstallResourceLoader() {
    Resources::SetLoader<AnimatorController>([](const std::string& path) -> std::shared_ptr<AnimatorController> {
        // A file that is not there gives null, while one that is there but breaks the format
        // throws. The path relative to the content folder serves as both the context's file and
        // the controller's label, so load errors and later messages name the same file.
        auto file = ContentLoader::ContentFile("animations", path, ".json");
        if (file.empty() || !std::filesystem::exists(file)) return nullptr;
        LoadContext ctx;
        ctx.file = "animations/" + path + ".json";
        return FromJson(ContentLoader::ReadJsonFile(file), ctx.file, ctx);
    });
}

}  // namespace engine
