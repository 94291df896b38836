// Level files: what the loader makes of a level's own fields, the level built on its theme's
// template, and the mistakes it names.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelWorld.h"
#include "driving/CarInput.h"
#include "level/GameplayManager.h"
#include "level/LevelLoader.h"
#include "platform/content/ContentError.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/PointerTrigger.h"

using namespace engine;
using nlohmann::json;

namespace {
json Level(const json& more = json::object()) {
    json level = {{"theme", "Usa"}, {"start", {10, 2}}, {"sky", "#102030"},
                  {"terrain", {{{"flat", 30}}, {{"slope", 10}, {"rise", 2}}, {{"flat", 60}}}}};
    level.update(more);
    return level;
}
float Ground(float x) { return x <= 20 ? 0 : x >= 30 ? 2 : (x - 20) / 5; }  // of Level(): the track runs from -10 to 90
}  // namespace

TEST(LevelFileTest, TheLevelsOwnFieldsBecomeTheGroundTheStartTheSkyAndThePlacements) {
    LevelWorld level;
    json bones = {{"bones", {{{"template", "KidCars/KidCar3"}, {"x", 25}, {"above", 1}, {"name", "Parked"},
                              {"overrides", {{"Body", {{"CarControllerNew", {{"maxSpeed", 1.5}}}}}}}},
                             {{"template", "KidCars/KidCar4"}, {"x", 80}, {"y", 9}}}}};
    ContentLoader::BuildScene(level.world, LevelLoader::SceneFromLayout(Level(bones), "levels/Test1.json"), "levels/Test1.json");

    auto* edge = level.world.Find("Ground")->GetComponent<EdgeCollider2D>();
    ASSERT_FALSE(edge->points().empty());
    EXPECT_EQ(edge->points()[1], (Vector2{-10, 0}));  // 20 m behind the start, after the wall
    EXPECT_EQ(edge->points().back().x, 90);
    EXPECT_EQ(level.world.FindObjectOfType<GameplayManager>()->transform().position(), (Vector3{10, 2, 0}));
    EXPECT_EQ(level.world.FindWithTag("MainCamera")->transform().position(), (Vector3{10, 2, -16}));
    Color sky = level.world.FindWithTag("MainCamera")->GetComponent<Camera>()->backgroundColor;
    EXPECT_NEAR(sky.r, 0x10 / 255.0f, 1e-6f);
    EXPECT_NEAR(sky.b, 0x30 / 255.0f, 1e-6f);
    // The layers stand by the start as the template has them for a start at (0, 0).
    EXPECT_EQ(level.world.Find("Clouds")->transform().position(), (Vector3{0, 11, 20}));
    EXPECT_EQ(level.world.Find("Tile1")->transform().position(), (Vector3{10, 9, 40}));

    GameObject* parked = level.world.Find("Parked");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->transform().parent()->gameObject().name(), "Bones");
    EXPECT_EQ(parked->transform().position(), (Vector3{25, Ground(25) + 1, 0}));
    EXPECT_FLOAT_EQ(parked->transform().Find("Body")->gameObject().GetComponent<CarControllerNew>()->maxSpeed, 1.5f);
    EXPECT_EQ(level.world.Find("KidCar4")->transform().position(), (Vector3{80, 9, 0}));
}

TEST(LevelFileTest, TheFirstLevelHasItsThemesLayersOverTheWholeTrackAndWiredPedals) {
    LevelWorld level;
    LevelLoader::BuildLevel(level.world, std::filesystem::path(BONERALLY_CONTENT_DIR) / "levels" / "Usa1.json");
    const auto& track = level.world.Find("Ground")->GetComponent<EdgeCollider2D>()->points();
    for (const char* layer : {"Clouds", "FrontLayer"}) {
        std::vector<SpriteRenderer*> tiles = level.world.Find(layer)->GetComponentsInChildren<SpriteRenderer>();
        ASSERT_GT(tiles.size(), 3u) << layer;
        float left = 1e9f, right = -1e9f;
        for (SpriteRenderer* t : tiles) {
            EXPECT_EQ(t->sprite, tiles[0]->sprite);
            left = std::min(left, t->bounds().min().x);
            right = std::max(right, t->bounds().max().x);
        }
        EXPECT_EQ(tiles[0]->sprite->name(), std::string("themes/Usa/") + (std::string(layer) == "Clouds" ? "scroll" : "front"));
        EXPECT_LT(left, track.front().x - 30) << layer;
        EXPECT_GT(right, track.back().x + 60) << layer;
    }
    for (const char* pedal : {"GasPedal", "BrakePedal", "JumpButton"}) {
        GameObject* o = level.world.Find(pedal);
        ASSERT_NE(o, nullptr) << pedal;
        EXPECT_EQ(o->tag(), "ButtonGameplay");
        EXPECT_NE(o->GetComponent<PointerTrigger>(), nullptr) << pedal;
    }
    EXPECT_NE(level.world.FindObjectOfType<CarInput>(), nullptr);
    EXPECT_NE(level.world.FindWithTag("Player"), nullptr);
}

TEST(LevelFileTest, MistakesNameTheFileAndTheField) {
    struct Case {
        json more;
        const char* mustSay;
    };
    const Case cases[] = {
        {{{"weather", {"D2RainsPE"}}}, "levels/Bad1.json: field 'weather': unknown setting"},
        {{{"theme", "Mars"}}, "levels/Bad1.json: field 'theme': no level template Levels/Mars"},
        {{{"theme", "../Levels/Usa"}}, "levels/Bad1.json: field 'theme': expected a theme name"},
        {{{"theme", "Level"}}, "levels/Bad1.json: field 'theme': expected a theme name"},
        {{{"start", {1}}}, "levels/Bad1.json: field 'start': expected [x, y]"},
        {{{"terrain", {{{"bumpy", 5}}}}}, "levels/Bad1.json: field 'terrain': terrain piece 0"},
        {{{"props", {{{"x", 5}}}}}, "levels/Bad1.json: field 'props[0].template': expected a template path"},
        {{{"props", {{{"template", "KidCars/KidCar1"}}}}}, "levels/Bad1.json: field 'props[0].x': expected metres along the track"},
        {{{"props", {{{"template", "KidCars/KidCar1"}, {"x", 95}}}}}, "levels/Bad1.json: field 'props[0].x': lies off the track"},
        {{{"zones", {{{"template", "KidCars/KidCar1"}, {"x", 5}, {"y", 1}, {"above", 2}}}}}, "field 'zones[0]': give \"y\" or \"above\", not both"},
        {{{"bones", {{{"template", "KidCars/KidCar1"}, {"x", 5}, {"height", 1}}}}}, "field 'bones[0].height': unknown setting"},
        {{{"bones", {{{"template", "KidCars/KidCar1"}, {"x", 5}, {"name", "Car"}, {"overrides", {{"Roof", {{"active", false}}}}}}}}},
         "levels/Bad1.json: object 'Bones/Car/Roof', field 'overrides': no such object"},
        {{{"bones", {{{"template", "KidCars/Nope"}, {"x", 5}}}}}, "levels/Bad1.json: object 'Bones/GameObject', field 'template': no template KidCars/Nope"},
    };
    for (const auto& c : cases) {
        LevelWorld level;
        json bad = Level();
        bad.update(c.more);
        try {
            ContentLoader::BuildScene(level.world, LevelLoader::SceneFromLayout(bad, "levels/Bad1.json"), "levels/Bad1.json");
            ADD_FAILURE() << "no error for " << c.more.dump();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
        }
        EXPECT_TRUE(level.world.objects().empty()) << c.more.dump();
    }
}
