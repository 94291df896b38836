#include "level/TrackPlacement.h"

#include "platform/content/ContentError.h"

using nlohmann::json;

json PlaceAlongTrack(const PlacementKind& kind, const json& entries, const TerrainProfile& track, const std::string& label) {
    auto fail = [&](const std::string& field, const std::string& what) -> void {
        throw engine::ContentError(label + ": field '" + field + "': " + what);
    };
    if (!entries.is_array()) fail(kind.key, "expected a list of placements");
    json placed = json::array();
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::string field = std::string(kind.key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) fail(field, "expected {\"template\", \"x\", ...}");
        for (auto& [key, value] : e.items())
            if (key != "template" && key != "x" && key != "above" && key != "y" && key != "name" && key != "overrides" &&
                key != "comment")
                fail(field + "." + key, "unknown setting");
        if (!e.contains("template") || !e["template"].is_string()) fail(field + ".template", "expected a template path");
        if (!e.contains("x") || !e["x"].is_number()) fail(field + ".x", "expected metres along the track");
        if (e.contains("y") && e.contains("above")) fail(field, "give \"y\" or \"above\", not both");
        for (const char* key : {"y", "above"})
            if (e.contains(key) && !e[key].is_number()) fail(field + "." + key, "expected metres");
        const float x = e["x"].get<float>();
        std::optional<float> ground = track.SurfaceAt(x);
        if (!ground || x > track.endX) fail(field + ".x", "lies off the track (" + std::to_string(track.points.front().x) +
                                                         " to " + std::to_string(track.endX) + ")");
        const float y = e.contains("y") ? e["y"].get<float>() : *ground + e.value("above", 0.0f);
        json instance = {{"template", e["template"]}, {"position", {x, y}}};
        for (const char* key : {"name", "overrides"})
            if (e.contains(key)) instance[key] = e[key];
        placed.push_back(instance);
    }
    return {{"name", kind.group}, {"children", placed}};
}
