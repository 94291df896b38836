#pragma once
#include <nlohmann/json.hpp>
#include <string>

// A level file's zones, each a kind and a stretch of the track:
//   {"kind": "Rain", "from": 20, "to": 40, "above": 0, "name": "FirstRain", "overrides": {...}}
// as placements of the zone's template (templates/Zones/<kind>.json) at "from", stretched to "to"
// by its ZoneExtent. "above", "y", "name" and "overrides" are those of any placement; an entry with
// a "template" and an "x" instead is a placement like any other, passed on as it is. Throws
// engine::ContentError naming `label` and the field; a zone lies within the track, from
// `trackStart` to `trackEnd`.
nlohmann::json ZonePlacements(const nlohmann::json& zones, float trackStart, float trackEnd, const std::string& label);
