#include "level/LevelLoader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "level/TerrainProfile.h"
#include "level/TrackPlacement.h"
#include "platform/content/Codec.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "zones/ZonePlacement.h"

using nlohmann::json;

namespace {

// What a level file may place along its track, each kind a list of template instances. A new
// kind is one line here. Bones go under the level template's Bones (its BoneManager counts them)
// and must clear the ground by the largest bone's half height; props stand on their feet.
constexpr PlacementKind kPlacements[] = {
    // list     group    in template  type field  template prefix  clearance     half width
    {"bones", "Bones", true, "kind", "Bones/Bone", 0.55f, 1.0f},
    {"props", "Props", false, "type", "Props/", 0.0f, 0.0f},
    {"zones", "Zones", false, nullptr, "", std::nullopt, 0.0f},
};

// The finish arch of the level template stands where the level says. Its trigger lies past the
// arch (the truck stops just through it) and the celebration is watched from there, so the track
// goes on this far after the finish: as far as the camera looks ahead.
constexpr float kFinishRunOut = 35;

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
// Where a level may start: near the origin the level template is laid out for.
constexpr engine::Range kStartX{-10000, 10000};
constexpr engine::Range kStartY{-1000, 1000};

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
        bool known = key == "theme" || key == "start" || key == "terrain" || key == "sky" || key == "finish" || key == "comment";
        for (const PlacementKind& kind : kPlacements) known |= key == kind.key;
        if (!known) fail(key, "unknown setting");
    }
    for (const char* key : {"theme", "start", "terrain", "finish"})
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
    const float startX = engine::DecodeInRange<float>(start[0], engine::LoadContext::For(label, "start[0]"), kStartX);
    const float startY = engine::DecodeInRange<float>(start[1], engine::LoadContext::For(label, "start[1]"), kStartY);

    TerrainProfile terrain = BuildTerrainProfile(level["terrain"], startX - kTrackBehindStart, label);
    json points = json::array();
    for (auto p : terrain.points) points.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});

    json overrides = {{"Ground", {{"EdgeCollider2D", {{"points", points}}}}}};
    for (const MovesWithStart& m : kMovesWithStart)
        overrides[m.path]["move"] = {m.x ? startX : 0.0f, m.y ? startY : 0.0f};
    if (level.contains("sky")) overrides["Main Camera"]["Camera"] = {{"backgroundColor", level["sky"]}};

    if (!level["finish"].is_number()) fail("finish", "expected metres along the track");
    const float finish = engine::Codec<float>::Decode(level["finish"], engine::LoadContext::For(label, "finish"));
    if (finish <= startX) fail("finish", "lies before the start (" + std::to_string(startX) + "): the level could never end");
    std::optional<float> finishGround = terrain.SurfaceAt(finish);
    if (!finishGround || finish + kFinishRunOut > terrain.endX)
        fail("finish", "lies too near the end of the track or past it: the track must go on " + std::to_string(kFinishRunOut) +
                           " m after it (it ends at " + std::to_string(terrain.endX) + ")");
    overrides["Finish"]["position"] = {finish, *finishGround};

    json objects = json::array();
    for (const PlacementKind& kind : kPlacements) {
        if (!level.contains(kind.key)) continue;
        // Zones are given by kind and stretch: placements of their templates at the stretch's start.
        const json entries = std::string_view(kind.key) == "zones"
                                 ? ZonePlacements(level["zones"], terrain.points.front().x, terrain.endX, label)
                                 : level[kind.key];
        json placed = PlaceAlongTrack(kind, entries, terrain, label);
        if (kind.groupInTemplate)
            overrides[kind.group]["addChildren"] = placed;
        else
            objects.push_back({{"name", kind.group}, {"children", placed}});
    }
    return {{"comment", "built from " + label}, {"base", base}, {"overrides", overrides}, {"objects", objects}};
}

void LevelLoader::BuildLevel(engine::World& world, const std::filesystem::path& levelFile) {
    std::string label = "levels/" + levelFile.filename().string();
    engine::ContentLoader::BuildScene(world, SceneFromLayout(engine::ContentLoader::ReadJsonFile(levelFile), label), label);
}
