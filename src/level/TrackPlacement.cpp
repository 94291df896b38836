/*
 * Expands a kind's list of placements into a JSON array of template instances, each with its path
 * and position, in the order of the entries. For each entry PlaceAlongTrack checks the keys,
 * settles the template path and reads the numbers, and only then lays the row, asking the
 * TerrainProfile for the ground under each copy. The first problem throws a ContentError naming
 * the label and field, so a caller gets the whole list or nothing.
 */
#include "level/TrackPlacement.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/content/Codec.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/services/Resources.h"

using nlohmann::json;

namespace {

// Keys any entry may have besides the one naming its type or template; "comment" is accepted but
// not copied to the instance.
const std::set<std::string> kPlaceKeys = {"x", "above", "y", "name", "overrides", "comment", "count", "spacing"};
constexpr float kGroundTolerance = 0.05f;  // a foot drawn into the grass edge still stands on it
constexpr int kMostInARow = 100;
// Applied twice: to the entries as written, and to the running total once rows are expanded.
constexpr size_t kMostPlacements = 5000;  // of one kind in one level
constexpr engine::Range kAlongTrack{-30000, 30000};
constexpr engine::Range kAbove{-100, 100};
constexpr engine::Range kHeight{-1000, 1000};
constexpr engine::Range kSpacing{0.1, 1000};

// A type may be a string or an integer: 3 becomes "3". Strings skip dump(), which would wrap them
// in quotes.
std::string Text(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

bool TemplateExists(const std::string& path) {
    if (!engine::Resources::IsContentPath(path)) return false;
    std::error_code ec;
    // With an error_code, a file system error reads as "does not exist" instead of throwing.
    return std::filesystem::exists(engine::ContentLoader::contentRoot() / "templates" / (path + ".json"), ec);
}

// The types there are: the templates under the prefix's folder.
std::string KnownTypes(const PlacementKind& kind) {
    // The prefix splits at its last slash: "props/Tree" searches the folder "props" for names
    // starting with "Tree", and TreeOak.json is listed as "Oak". The set keeps the list sorted.
    std::string prefix = kind.templatePrefix;
    auto slash = prefix.rfind('/');
    std::string folder = slash == std::string::npos ? "" : prefix.substr(0, slash);
    std::string stem = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    std::set<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty range here, so the caller still gets to raise
    // its own error about the type.
    for (const auto& f : std::filesystem::directory_iterator(engine::ContentLoader::contentRoot() / "templates" / folder, ec)) {
        std::string name = f.path().stem().string();
        if (f.path().extension() == ".json" && name.rfind(stem, 0) == 0) names.insert(name.substr(stem.size()));
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

}  // namespace

json PlaceAlongTrack(const PlacementKind& kind, const json& entries, const TerrainProfile& track, const std::string& label) {
    auto fail = [&](const std::string& field, const std::string& what) -> void {
        // The code after each check relies on this not returning: reading a missing key from a
        // const json is not allowed.
        throw engine::ContentError(label + ": field '" + field + "': " + what);
    };
    if (!entries.is_array()) fail(kind.key, "expected a list of placements");
    if (entries.size() > kMostPlacements) fail(kind.key, "more than " + std::to_string(kMostPlacements) + " placements");
    const std::string nameKey = kind.typeField ? kind.typeField : "template";
    json placed = json::array();
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::string field = std::string(kind.key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) fail(field, "expected {\"" + nameKey + "\", \"x\", ...}");
        for (auto& [key, value] : e.items())
            if (key != nameKey && !kPlaceKeys.contains(key)) fail(field + "." + key, "unknown setting");

        std::string path;
        if (!kind.typeField) {
            if (!e.contains("template") || !e["template"].is_string()) fail(field + ".template", "expected a template path");
            // Without a type field the path is passed on as written; only typed entries are looked
            // up among the templates here.
            path = e["template"];
        } else {
            if (!e.contains(nameKey) || !(e[nameKey].is_string() || e[nameKey].is_number_integer()))
                fail(field + "." + nameKey, "expected one of " + KnownTypes(kind));
            path = kind.templatePrefix + Text(e[nameKey]);
            if (!TemplateExists(path))
                fail(field + "." + nameKey, "unknown " + nameKey + " " + Text(e[nameKey]) + " (there are " + KnownTypes(kind) + ")");
        }

        if (!e.contains("x") || !e["x"].is_number()) fail(field + ".x", "expected metres along the track");
        if (e.contains("y") && e.contains("above")) fail(field, "give \"y\" or \"above\", not both");
        for (const char* key : {"y", "above", "spacing"})
            if (e.contains(key) && !e[key].is_number()) fail(field + "." + key, "expected metres");
        auto metres = [&](const char* key, engine::Range range, float otherwise) {
            // The fallback is returned as it is, without a range check. The loop above has already
            // refused a "y", "above" or "spacing" that is not a number.
            return e.contains(key) ? engine::DecodeInRange<float>(e[key], engine::LoadContext::For(label, field + "." + key), range) : otherwise;
        };
        const float firstX = metres("x", kAlongTrack, 0), above = metres("above", kAbove, 0);
        const bool ownHeight = e.contains("y");
        const float ownY = metres("y", kHeight, 0);
        int count = 1;
        if (e.contains("count")) {
            // Compared as int64_t before it is narrowed to int, so a huge count is refused instead
            // of wrapping into range.
            if (!e["count"].is_number_integer() || e["count"].get<int64_t>() < 1 || e["count"].get<int64_t>() > kMostInARow)
                fail(field + ".count", "expected a number of them from 1 to " + std::to_string(kMostInARow));
            count = e["count"];
            // Each copy in a row would carry the same name.
            if (count > 1 && e.contains("name")) fail(field + ".name", "a row of them takes no name");
        }
        const float spacing = metres("spacing", kSpacing, 1.5f);
        if (placed.size() + static_cast<size_t>(count) > kMostPlacements)
            fail(field + ".count", "more than " + std::to_string(kMostPlacements) + " placed in the list");

        for (int n = 0; n < count; ++n) {
            // With the default spacing, a count of 3 at x 10 stands at 10, 11.5 and 13.
            const float x = firstX + spacing * static_cast<float>(n);
            // Looked up for each copy, so a row that starts on the track can still fail at its far
            // end, and with "above" each copy follows the ground's height.
            std::optional<float> ground = track.SurfaceAt(x);
            if (!ground || x > track.endX)
                fail(field + ".x", "lies off the track (" + std::to_string(track.points.front().x) + " to " +
                                       std::to_string(track.endX) + ")");
            const float y = ownHeight ? ownY : *ground + above;
            if (kind.clearance) {
                // The highest ground under it, where it reaches either side.
                float highest = *ground;
                // Three points are compared: the middle and both sides. A side beyond the track
                // has no ground and is left out.
                for (float dx : {-kind.halfWidth, kind.halfWidth})
                    if (auto g = track.SurfaceAt(x + dx)) highest = std::max(highest, *g);
                // With a clearance of 0.5 and the highest ground at 2, y may go down to about 2.45
                // thanks to the tolerance.
                if (y - *kind.clearance < highest - kGroundTolerance)
                    fail(field + (e.contains("y") ? ".y" : ".above"),
                         "lies inside the ground at x " + std::to_string(x) + " (it needs " + std::to_string(*kind.clearance) +
                             " m over the ground, which is at " + std::to_string(highest) + ")");
            }
            json instance = {{"template", path}, {"position", {x, y}}};
            for (const char* key : {"name", "overrides"})
                if (e.contains(key)) instance[key] = e[key];
            placed.push_back(instance);
        }
    }
    return placed;
}
