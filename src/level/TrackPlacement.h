#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "level/TerrainProfile.h"

// Things a level file places along its track, one list per kind ("bones", "props", "zones"). Each
// entry is an instance of a template at a place on the track:
//   {"template": "Zones/Rain", "x": 42, "above": 1.5, "name": "Rain", "overrides": {...}}
// or, for a kind whose entries name their type, {"type": "BeachBall", "x": 60} (the template
// Props/BeachBall). "x" is in metres along the track and "above" in metres over the ground there
// (0 when left out); "y" gives a height of its own instead. "count" and "spacing" lay a row of
// them, "spacing" metres apart, each "above" the ground under it. "name" and "overrides" are those
// of any instance.
struct PlacementKind {
    const char* key;    // its list in the level file
    const char* group;  // the object its instances are put under
    bool groupInTemplate = false;  // the level template has that object; otherwise one is made
    // Entries name their type in this field, the rest of a template path after the prefix:
    // {"kind": 2} is Bones/Bone2. Without it, entries name their "template".
    const char* typeField = nullptr;
    const char* templatePrefix = "";
    // How high over the ground the place must be, all across `halfWidth` metres either side of it
    // (a bone's lowest edge, a prop's foot); nothing: anywhere (a zone may reach into the ground).
    std::optional<float> clearance;
    float halfWidth = 0;
};

// The instances of the kind, as a scene file describes them; throws engine::ContentError naming
// `label` and the entry's field.
nlohmann::json PlaceAlongTrack(const PlacementKind& kind, const nlohmann::json& entries, const TerrainProfile& track,
                               const std::string& label);
