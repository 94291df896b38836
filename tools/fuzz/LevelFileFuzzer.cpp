// libFuzzer target for level files: the level loader (src/level: the layout, the terrain's pieces,
// the placements and zones along the track) turning one into its scene, and that scene built into
// a world on the game's own level templates (GameContent.h), as the game loads a level.
//
// Beyond crashes, hangs, sanitizer reports and allocations past the limit, a finding is:
//  - an error that is not a content error, or not one line starting with the level file;
//  - a level taken whose ground is not a line of finite points left to right, of a size the
//    track's length bounds, or whose finish does not stand on it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameContent.h"
#include "level/LevelLoader.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;
using nlohmann::json;

namespace {
constexpr const char* kLabel = "levels/Fuzz.json";
// 20 km of track at most, sampled every metre, and a few points for each of at most 2000 pieces.
constexpr size_t kMostGroundPoints = 20000 + 2000 * 8;

bool Finite(const json& n) { return n.is_number() && std::isfinite(n.get<double>()); }

void CheckScene(const json& scene) {
    const json& points = scene["overrides"]["Ground"]["EdgeCollider2D"]["points"];
    if (!points.is_array() || points.size() < 2 || points.size() > kMostGroundPoints) __builtin_trap();
    double lastX = -INFINITY;
    for (const json& p : points) {
        if (!p.is_array() || p.size() != 2 || !Finite(p[0]) || !Finite(p[1])) __builtin_trap();
        if (p[0].get<double>() < lastX) __builtin_trap();
        lastX = p[0].get<double>();
    }
    const json& finish = scene["overrides"]["Finish"]["position"];
    if (!finish.is_array() || finish.size() != 2 || !Finite(finish[0]) || !Finite(finish[1])) __builtin_trap();
    if (finish[0].get<double>() < points.front()[0].get<double>() || finish[0].get<double>() > lastX) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseGameContent();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json level, scene;
    bool taken = false;
    fuzz::Refused(
        [&] {
            level = ContentLoader::ParseJson(text, kLabel);
            scene = LevelLoader::SceneFromLayout(level, kLabel);
            taken = true;
        },
        kLabel);
    if (!taken) return 0;
    CheckScene(scene);
    Log::Clear();
    World world;
    fuzz::Refused([&] { ContentLoader::BuildScene(world, scene, kLabel); }, kLabel);
    return 0;
}
