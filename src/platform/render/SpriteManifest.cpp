/*
 * Looks up per-picture drawing settings in a JSON manifest that is parsed on the first lookup and
 * then kept in one shared table. A path that isn't listed gets the table's defaults. A missing or
 * unparsable manifest also leaves a table of defaults, so the file isn't tried again until the
 * table is dropped.
 */
#include "platform/render/SpriteManifest.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/render/RenderAssets.h"

namespace engine {
namespace {
struct Table {
    SpriteManifest::Entry defaults;
    std::map<std::string, SpriteManifest::Entry> entries;
};

// Empty means not read yet, which differs from a table that was read but has no entries.
std::optional<Table>& Cached() {
    static std::optional<Table> table;
    return table;
}

// Anything but exactly two numbers gives the whole fallback: [0.5] doesn't change x alone.
Vector2 ReadPair(const nlohmann::json& j, Vector2 fallback) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    return fallback;
}

Table Read() {
    Table table;
    auto file = RenderAssets::assetsDirectory() / "art" / "manifest.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return table;  // no manifest: every sprite takes the defaults
    std::ifstream in(file);
    if (!in) return table;
    try {
        auto j = nlohmann::json::parse(in);
        if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
            table.defaults.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
        if (j.contains("pictures") && j["pictures"].is_array())
            for (const auto& p : j["pictures"]) {
                if (!p.is_object() || !p.contains("path") || !p["path"].is_string()) continue;
                // Starting from the defaults lets a picture without its own pixelsPerUnit take the
                // manifest's.
                SpriteManifest::Entry e = table.defaults;
                if (p.contains("pivot")) e.pivot = ReadPair(p["pivot"], e.pivot);
                if (p.contains("pixelsPerUnit") && p["pixelsPerUnit"].is_number() && p["pixelsPerUnit"].get<float>() > 0)
                    e.pixelsPerUnit = p["pixelsPerUnit"].get<float>();
                const std::string tiling = p.contains("tiling") && p["tiling"].is_string() ? p["tiling"].get<std::string>() : "none";
                // Any string but "none" tiles sideways; only "both" also tiles vertically.
                e.tiled = tiling != "none";
                e.tiledVertically = tiling == "both";
                // If a path is listed twice, the later entry wins.
                table.entries[p["path"].get<std::string>()] = e;
            }
    } catch (const std::exception& e) {
        Log::Write("Cannot read " + file.string() + ": " + e.what());
    }
    return table;
}
}  // namespace

SpriteManifest::Entry SpriteManifest::Find(const std::string& path) {
    if (!Cached()) Cached() = Read();
    auto it = Cached()->entries.find(path);
    return it != Cached()->entries.end() ? it->second : Cached()->defaults;
}

void SpriteManifest::Forget() { Cached().reset(); }

}  // namespace engine
