#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "level/TerrainProfile.h"

// Things a level file places along its track, one list per kind ("bones", "props", ...). Each entry
// is an instance of a template at a place on the track:
//   {"template": "Props/BeachBall", "x": 42, "above": 1.5, "name": "Ball", "overrides": {...}}
// "x" is in metres along the track and "above" in metres over the ground there (0 when left out);
// "y" gives a height of its own instead. "name" and "overrides" are those of any instance.
struct PlacementKind {
    const char* key;    // its list in the level file
    const char* group;  // the object its instances are put under
};

// The group object holding the kind's instances, as a scene file describes it; throws
// engine::ContentError naming `label` and the entry.
nlohmann::json PlaceAlongTrack(const PlacementKind& kind, const nlohmann::json& entries, const TerrainProfile& track,
                               const std::string& label);
