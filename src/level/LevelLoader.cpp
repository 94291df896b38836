#include "level/LevelLoader.h"

#include <cmath>
#include <stdexcept>

#include "level/TerrainProfile.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"

using nlohmann::json;

namespace {
// World sizes of the theme pictures (100 pixels a metre) and how far back each layer stands.
constexpr float kBackdropScale = 6.5f;   // the 20.48 m sky tile, stretched to fill the far view
constexpr float kBackdropWidth = 20.48f * kBackdropScale;
constexpr float kBackdropZ = 40.0f;
constexpr float kBackdropRise = 7.0f;  // its foot hides behind the ground; its sky reaches the top
constexpr float kFrontScale = 1.6f;
constexpr float kFrontWidth = 20.48f * kFrontScale;
constexpr float kFrontZ = 6.0f;
constexpr float kCloudScale = 2.5f;
constexpr float kCloudWidth = 20.48f * kCloudScale;
constexpr float kCloudZ = 20.0f;

json Pedal(const char* name, json anchor, json position, json size, const char* sprite, const char* down, const char* up) {
    json trigger = {{"type", "PointerTrigger"},
                    {"onPointerDown", json::array({{{"target", "LevelUI"}, {"component", "CarInput"}, {"operation", down}}})}};
    if (up) trigger["onPointerUp"] = json::array({{{"target", "LevelUI"}, {"component", "CarInput"}, {"operation", up}}});
    return {{"name", name},
            {"tag", "ButtonGameplay"},
            {"components", json::array({{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor},
                                         {"pivot", anchor}, {"anchoredPosition", position}, {"sizeDelta", size}},
                                        {{"type", "Image"}, {"sprite", sprite}},
                                        {{"type", "Button"}},
                                        trigger})}};
}

// Copies of a layer picture laid side by side over the whole track.
json TiledLayer(const std::string& name, const std::string& sprite, float scale, float width, float z, float y,
                float fromX, float toX, int order, json component) {
    json tiles = json::array();
    int i = 0;
    for (float x = fromX; x < toX + width; x += width, ++i)
        tiles.push_back({{"name", name + std::to_string(i)},
                         {"position", {x, 0, 0}},
                         {"scale", {scale, scale, 1}},
                         {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"sortingOrder", order}}})}});
    json layer = {{"name", name}, {"position", {0, y, z}}, {"children", tiles}};
    layer["components"] = json::array({component});
    return layer;
}
// A weather pass on the level's camera; the layout's "weather" list names those that start on.
json WeatherPass(const char* type, const char* shader, const json& layout) {
    bool on = false;
    if (layout.contains("weather") && layout["weather"].is_array())
        for (const auto& w : layout["weather"]) on |= w.is_string() && w.get<std::string>() == type;
    json pass = {{"type", type}, {"enabled", on}, {"Shader", shader}};
    if (std::string(type) != "D2FogsPE" && std::string(type) != "D2SnowsPE") pass["Noise"] = "Noise/Weather";
    return pass;
}
}  // namespace

json LevelLoader::SceneFromLayout(const json& layout, const std::string& label) {
    auto fail = [&](const std::string& what) -> void { throw engine::ContentError(label + ": " + what); };
    if (!layout.is_object()) fail("a level layout is an object");
    for (const char* key : {"theme", "start", "terrain"})
        if (!layout.contains(key)) fail(std::string("field '") + key + "': missing");
    if (!layout["theme"].is_string()) fail("field 'theme': expected a theme name");
    const std::string theme = layout["theme"];
    const auto& start = layout["start"];
    if (!start.is_array() || start.size() != 2 || !start[0].is_number() || !start[1].is_number())
        fail("field 'start': expected [x, y]");
    const float startX = start[0], startY = start[1];
    TerrainProfile terrain;
    try {
        terrain = BuildTerrainProfile(layout["terrain"], startX - 20);
    } catch (const std::invalid_argument& e) {
        fail(std::string("field 'terrain': ") + e.what());
    }
    json points = json::array();
    for (auto p : terrain.points) points.push_back({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
    const std::string art = "themes/" + theme + "/";
    const json sky = layout.value("sky", json("#9fd8f5"));
    const float left = startX - 60, right = terrain.endX + 60;

    json objects = json::array();
    objects.push_back({{"template", "Services/SoundManager"}});
    objects.push_back({{"name", "Ground"},
                       {"tag", "Ground"},
                       {"components", json::array({{{"type", "EdgeCollider2D"}, {"points", points}, {"friction", 1.0}},
                                                   {{"type", "TerrainRenderer"}, {"part", "Fill"}, {"sprite", art + "ground_fill"}, {"sortingOrder", 5}},
                                                   {{"type", "TerrainRenderer"}, {"part", "Edge"}, {"sprite", art + "ground_edge"}, {"sortingOrder", 6}}})}});
    objects.push_back({{"name", "GameplayManager"},
                       {"position", {startX, startY, 0}},
                       {"components", json::array({{{"type", "GameplayManager"}}})}});
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {startX, startY, -16}},
                       {"components", json::array({{{"type", "Camera"}, {"backgroundColor", sky}, {"farClipPlane", 500}},
                                                   {{"type", "CameraFollow"}},
                                                   // The weather passes, off until a weather zone or the layout turns one on.
                                                   WeatherPass("D2FogsPE", "D2Fogs", layout),
                                                   WeatherPass("D2FogsNoiseTexPE", "D2FogsNoiseTex", layout),
                                                   WeatherPass("D2RainsPE", "D2Rains", layout),
                                                   WeatherPass("D2RainsFastPE", "D2RainsFast", layout),
                                                   WeatherPass("D2SnowsPE", "D2Snows", layout)})}});
    // The backdrop: two tiles a tile width apart, leapfrogged by their follower.
    objects.push_back(
        {{"name", "Backdrop"},
         {"position", {0, 0, kBackdropZ}},
         {"children",
          json::array({{{"name", "BackdropFollow"},
                        {"position", {0, startY, 0}},
                        {"components", json::array({{{"type", "BackgroundFollow"},
                                                     {"backGround1", {{"ref", "Backdrop/BackdropFollow/Tile1"}}},
                                                     {"backGround2", {{"ref", "Backdrop/BackdropFollow/Tile2"}}}}})},
                        {"children",
                         json::array({{{"name", "Tile1"}, {"position", {startX, kBackdropRise, 0}}, {"scale", {kBackdropScale, kBackdropScale, 1}},
                                       {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", art + "backdrop"}, {"sortingOrder", -30}}})}},
                                      {{"name", "Tile2"}, {"position", {startX + kBackdropWidth, kBackdropRise, 0}}, {"scale", {kBackdropScale, kBackdropScale, 1}},
                                       {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", art + "backdrop"}, {"sortingOrder", -30}}})}}})}}})}});
    objects.push_back(TiledLayer("Clouds", art + "scroll", kCloudScale, kCloudWidth, kCloudZ, startY + 9, left, right, -20,
                                 {{"type", "ScrollBackground"}, {"speed", -0.3}}));
    objects.push_back(TiledLayer("FrontLayer", art + "front", kFrontScale, kFrontWidth, kFrontZ, startY + 1.5f, left, right, -10,
                                 {{"type", "BackgroundFrontFollow"}}));
    objects.push_back({{"name", "LevelUI"},
                       {"tag", "Canvas"},
                       {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}},
                                                   {{"type", "RectTransform"}},
                                                   {{"type", "CarInput"}}})},
                       {"children", json::array({Pedal("BrakePedal", {0, 0}, {40, 40}, {210, 210}, "ui/BrakePedal", "Brake", "ReleaseGasBrake"),
                                                 Pedal("GasPedal", {1, 0}, {-40, 40}, {210, 210}, "ui/GasPedal", "Gas", "ReleaseGasBrake"),
                                                 Pedal("JumpButton", {1, 0}, {-290, 50}, {170, 170}, "ui/JumpButton", "Jump", nullptr)})}});
    return {{"comment", "built from " + label}, {"objects", objects}};
}

void LevelLoader::BuildLevel(engine::World& world, const std::filesystem::path& layoutFile) {
    std::string label = "levels/" + layoutFile.filename().string();
    engine::ContentLoader::BuildScene(world, SceneFromLayout(engine::ContentLoader::ReadJsonFile(layoutFile), label), label);
}
