#include "level/LevelLoader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "level/TerrainProfile.h"
#include "level/TrackPlacement.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "zones/ZonePlacement.h"

using nlohmann::json;

namespace {

// What a level file may place along its track, each kind a list of template instances. A new
// kind is one line here.
constexpr PlacementKind kPlacements[] = {{"bones", "Bones"}, {"props", "Props"}, {"zones", "Zones"}};

// The level template is laid out for a truck starting at (0, 0); these of its objects move with
// the level's start, on the axes marked. The backdrop's follower compares its tiles' local x with
// the truck's world x, so it moves only up and its tiles only along.
struct MovesWithStart {
    const char* path;
    bool x, y;
};
constexpr MovesWithStart kMovesWithStart[] = {
    {"GameplayManager", true, true},
    {"Main Camera", true, true},
    {"Backdrop/BackdropFollow", false, true},
    {"Backdrop/BackdropFollow/Tile1", true, false},
    {"Backdrop/BackdropFollow/Tile2", true, false},
    {"Clouds", false, true},
    {"FrontLayer", false, true},
};

// How far behind the start the track begins, so the truck has ground and a wall behind it.
constexpr float kTrackBehindStart = 20;

bool IsThemeName(const std::string& theme) {
    if (theme.empty() || theme == "Level") return false;
    for (char c : theme)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

json LevelLoader::SceneFromLayout(const json& level, const std::string& label) {
    auto fail = [&](const std::string& field, const std::string& what) -> void {
        throw engine::ContentError(label + ": field '" + field + "': " + what);
    };
    if (!level.is_object()) throw engine::ContentError(label + ": a level file is an object");
    for (auto& [key, value] : level.items()) {
        bool known = key == "theme" || key == "start" || key == "terrain" || key == "sky" || key == "comment";
        for (const PlacementKind& kind : kPlacements) known |= key == kind.key;
        if (!known) fail(key, "unknown setting");
    }
    for (const char* key : {"theme", "start", "terrain"})
        if (!level.contains(key)) fail(key, "missing");

    if (!level["theme"].is_string() || !IsThemeName(level["theme"].get<std::string>()))
        fail("theme", "expected a theme name");
    const std::string theme = level["theme"];
    const std::string base = "Levels/" + theme;
    if (!std::filesystem::exists(engine::ContentLoader::contentRoot() / "templates" / (base + ".json")))
        fail("theme", "no level template " + base + " for the theme " + theme);

    const json& start = level["start"];
    if (!start.is_array() || start.size() != 2 || !start[0].is_number() || !start[1].is_number())
        fail("start", "expected [x, y]");
    const float startX = start[0], startY = start[1];

    TerrainProfile terrain;
    try {
        terrain = BuildTerrainProfile(level["terrain"], startX - kTrackBehindStart);
    } catch (const std::invalid_argument& e) {
        fail("terrain", e.what());
    }
    json points = json::array();
    for (auto p : terrain.points) points.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});

    json overrides = {{"Ground", {{"EdgeCollider2D", {{"points", points}}}}}};
    for (const MovesWithStart& m : kMovesWithStart)
        overrides[m.path]["move"] = {m.x ? startX : 0.0f, m.y ? startY : 0.0f};
    if (level.contains("sky")) overrides["Main Camera"]["Camera"] = {{"backgroundColor", level["sky"]}};

    json objects = json::array();
    for (const PlacementKind& kind : kPlacements) {
        if (!level.contains(kind.key)) continue;
        // Zones are given by kind and stretch: placements of their templates at the stretch's start.
        const json entries = std::string_view(kind.key) == "zones"
                                 ? ZonePlacements(level["zones"], terrain.points.front().x, terrain.endX, label)
                                 : level[kind.key];
        objects.push_back(PlaceAlongTrack(kind, entries, terrain, label));
    }
    return {{"comment", "built from " + label}, {"base", base}, {"overrides", overrides}, {"objects", objects}};
}

void LevelLoader::BuildLevel(engine::World& world, const std::filesystem::path& levelFile) {
    std::string label = "levels/" + levelFile.filename().string();
    engine::ContentLoader::BuildScene(world, SceneFromLayout(engine::ContentLoader::ReadJsonFile(levelFile), label), label);
}
