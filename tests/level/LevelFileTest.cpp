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
// A valid level that the tests add to or spoil one field at a time. A key given in `more` replaces
// the whole value, so a new "terrain" is a complete track and not an addition to this one.
json Level(const json& more = json::object()) {
    json level = {{"theme", "Usa"}, {"start", {10, 2}}, {"sky", "#102030"}, {"finish", 50},
                  {"terrain", {{{"flat", 30}}, {{"slope", 10}, {"rise", 2}}, {{"flat", 60}}}}};
    level.update(more);
    return level;
}
// The track begins 20 m behind the start at x = 10, so at -10. The 30 m flat ends at 20, the slope
// climbs 2 m by 30, and the last 60 m end at 90. On the slope, x = 25 gives (25 - 20) / 5 = 1.
// This has to change together with Level().
float Ground(float x) { return x <= 20 ? 0 : x >= 30 ? 2 : (x - 20) / 5; }  // of Level(): the track runs from -10 to 90
}  // namespace

TEST(LevelFileTest, TheLevelsOwnFieldsBecomeTheGroundTheStartTheSkyTheFinishAndThePlacements) {
    LevelWorld level;
    // Covers both ways to give a height: "above" counts from the ground at x, "y" is taken as it
    // stands. The override goes from child to component to field. The second car has no name, so
    // it is looked up below by its template's.
    json placements = {{"zones", {{{"template", "KidCars/KidCar3"}, {"x", 25}, {"above", 1}, {"name", "Parked"},
                                   {"overrides", {{"Body", {{"CarControllerNew", {{"maxSpeed", 1.5}}}}}}}},
                                  {{"template", "KidCars/KidCar4"}, {"x", 80}, {"y", 9}}}},
                       {"bones", {{{"kind", 10}, {"x", 22}, {"above", 2}}, {{"kind", 1}, {"x", 18}, {"above", 1}, {"count", 3}, {"spacing", 4}}}},
                       {"props", {{{"type", "HayBale"}, {"x", 35}}}}};
    ContentLoader::BuildScene(level.world, LevelLoader::SceneFromLayout(Level(placements), "levels/Test1.json"), "levels/Test1.json");

    // The ground's line is checked at its two ends, since all other heights in this test rely on
    // where the track begins.
    auto* edge = level.world.Find("Ground")->GetComponent<EdgeCollider2D>();
    ASSERT_FALSE(edge->points().empty());
    EXPECT_EQ(edge->points()[1], (Vector2{-10, 0}));  // 20 m behind the start, after the wall
    EXPECT_EQ(edge->points().back().x, 90);
    // The start moves the manager and the camera together. The camera keeps its own distance of
    // -16 in z.
    EXPECT_EQ(level.world.FindObjectOfType<GameplayManager>()->transform().position(), (Vector3{10, 2, 0}));
    EXPECT_EQ(level.world.FindWithTag("MainCamera")->transform().position(), (Vector3{10, 2, -16}));
    Color sky = level.world.FindWithTag("MainCamera")->GetComponent<Camera>()->backgroundColor;
    // Two digits of "#102030" make one channel: 0x10 is 16, and 16 / 255 is about 0.063.
    EXPECT_NEAR(sky.r, 0x10 / 255.0f, 1e-6f);
    EXPECT_NEAR(sky.b, 0x30 / 255.0f, 1e-6f);
    // The layers stand by the start as the template has them for a start at (0, 0).
    EXPECT_EQ(level.world.Find("Clouds")->transform().position(), (Vector3{0, 11, 20}));
    EXPECT_EQ(level.world.Find("Tile1")->transform().position(), (Vector3{10, 9, 40}));

    GameObject* parked = level.world.Find("Parked");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->transform().parent()->gameObject().name(), "Zones");
    // The ground is 1 m high at x = 25, so 1 m above it is y = 2.
    EXPECT_EQ(parked->transform().position(), (Vector3{25, Ground(25) + 1, 0}));
    EXPECT_FLOAT_EQ(parked->transform().Find("Body")->gameObject().GetComponent<CarControllerNew>()->maxSpeed, 1.5f);
    // The ground here is at 2, and a y of 9 stays 9 rather than becoming 11.
    EXPECT_EQ(level.world.Find("KidCar4")->transform().position(), (Vector3{80, 9, 0}));

    // The finish arch stands on the ground where the level says.
    EXPECT_EQ(level.world.Find("Finish")->transform().position(), (Vector3{50, 2, 0}));
    // Bones of their kinds, a row following the ground, under the template's Bones and its counter.
    Transform& bones = level.world.Find("Bones")->transform();
    // One single bone and a row of three, in the order of the list.
    ASSERT_EQ(bones.childCount(), 4u);
    EXPECT_EQ(bones.GetChild(0)->gameObject().tag(), "Coin10");
    // Ground(22) is 0.4, so the bone is at 2.4.
    EXPECT_EQ(bones.GetChild(0)->position(), (Vector3{22, Ground(22) + 2, 0}));
    // The row starts at 18 with a spacing of 4, which gives x = 18, 22 and 26. Each bone takes the
    // ground under itself, so the heights are 1, 1.4 and 2.2 rather than one height for the row.
    for (size_t i = 1; i < 4; ++i) {
        const float x = 18 + 4.0f * static_cast<float>(i - 1);
        EXPECT_EQ(bones.GetChild(i)->gameObject().tag(), "Coin1");
        EXPECT_EQ(bones.GetChild(i)->position(), (Vector3{x, Ground(x) + 1, 0})) << i;
    }
    GameObject* bale = level.world.Find("HayBale");
    ASSERT_NE(bale, nullptr);
    EXPECT_EQ(bale->transform().parent()->gameObject().name(), "Props");
    // With neither "above" nor "y" a prop stands on the ground itself, here at 2.
    EXPECT_EQ(bale->transform().position(), (Vector3{35, 2, 0}));
}

// Uses the real first level instead of Level(), so it fails if the level file, its theme's
// template or the pedals in it stop fitting together.
TEST(LevelFileTest, TheFirstLevelHasItsThemesLayersOverTheWholeTrackAndWiredPedals) {
    LevelWorld level;
    LevelLoader::BuildLevel(level.world, std::filesystem::path(BONERALLY_CONTENT_DIR) / "levels" / "Usa1.json");
    const auto& track = level.world.Find("Ground")->GetComponent<EdgeCollider2D>()->points();
    for (const char* layer : {"Clouds", "FrontLayer"}) {
        std::vector<SpriteRenderer*> tiles = level.world.Find(layer)->GetComponentsInChildren<SpriteRenderer>();
        ASSERT_GT(tiles.size(), 3u) << layer;
        // Starts beyond any track, so the first tile replaces both values. The loop then keeps the
        // outermost edges of all tiles together.
        float left = 1e9f, right = -1e9f;
        for (SpriteRenderer* t : tiles) {
            EXPECT_EQ(t->sprite, tiles[0]->sprite);
            left = std::min(left, t->bounds().min().x);
            right = std::max(right, t->bounds().max().x);
        }
        EXPECT_EQ(tiles[0]->sprite->name(), std::string("themes/Usa/") + (std::string(layer) == "Clouds" ? "scroll" : "front"));
        // A layer has to reach past the track, by more than 30 m before its beginning and more
        // than 60 m after its end. A longer track therefore needs a wider layer.
        EXPECT_LT(left, track.front().x - 30) << layer;
        EXPECT_GT(right, track.back().x + 60) << layer;
    }
    // Each control needs both the tag and the PointerTrigger, and the input that they serve has to
    // be in the level too.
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
        // A part of the message, searched for anywhere in it, so that long lists such as the prop
        // types need not be repeated in full.
        const char* mustSay;
    };
    // Several rows depend on the shape of Level(). A row of 10 bones from x = 80, 2 m apart, ends
    // at 98, off a track that ends at 90. A finish at 10 is exactly at the start and still counts
    // as before it. A finish at 60 leaves 30 m of track and is refused, while the valid 50 leaves
    // 40. "Level" is turned down as a theme name, whereas "Mars" is a proper name without a
    // template.
    const Case cases[] = {
        {{{"weather", {"D2RainsPE"}}}, "levels/Bad1.json: field 'weather': unknown setting"},
        {{{"theme", "Mars"}}, "levels/Bad1.json: field 'theme': no level template Levels/Mars"},
        {{{"theme", "../Levels/Usa"}}, "levels/Bad1.json: field 'theme': expected a theme name"},
        {{{"theme", "Level"}}, "levels/Bad1.json: field 'theme': expected a theme name"},
        {{{"start", {1}}}, "levels/Bad1.json: field 'start': expected [x, y]"},
        {{{"terrain", {{{"bumpy", 5}}}}}, "levels/Bad1.json: field 'terrain[0]': is none of flat, hills, slope, ramp, drop"},
        {{{"zones", {{{"x", 5}}}}}, "levels/Bad1.json: field 'zones[0].template': expected a template path"},
        {{{"zones", {{{"template", "KidCars/KidCar1"}}}}}, "levels/Bad1.json: field 'zones[0].x': expected metres along the track"},
        {{{"zones", {{{"template", "KidCars/KidCar1"}, {"x", 95}}}}}, "levels/Bad1.json: field 'zones[0].x': lies off the track"},
        {{{"zones", {{{"template", "KidCars/KidCar1"}, {"x", 5}, {"y", 1}, {"above", 2}}}}}, "field 'zones[0]': give \"y\" or \"above\", not both"},
        {{{"zones", {{{"template", "KidCars/KidCar1"}, {"x", 5}, {"name", "Car"}, {"overrides", {{"Roof", {{"active", false}}}}}}}}},
         "levels/Bad1.json: object 'Zones/Car/Roof', field 'overrides': no such object"},
        {{{"zones", {{{"template", "KidCars/Nope"}, {"x", 5}}}}}, "levels/Bad1.json: object 'Zones/GameObject', field 'template': no template KidCars/Nope"},
        // Bones by kind, props by type, neither inside the ground.
        {{{"bones", {{{"kind", 1}, {"x", 5}, {"height", 1}}}}}, "field 'bones[0].height': unknown setting"},
        {{{"bones", {{{"kind", 5}, {"x", 5}, {"above", 1}}}}}, "levels/Bad1.json: field 'bones[0].kind': unknown kind 5 (there are 1, 10, 2)"},
        {{{"bones", {{{"template", "Bones/Bone1"}, {"x", 5}}}}}, "levels/Bad1.json: field 'bones[0].template': unknown setting"},
        {{{"bones", {{{"kind", 1}, {"x", 5}, {"above", 0.2}}}}}, "levels/Bad1.json: field 'bones[0].above': lies inside the ground"},
        {{{"bones", {{{"kind", 2}, {"x", 19.5}, {"y", 0.4}}}}}, "levels/Bad1.json: field 'bones[0].y': lies inside the ground"},
        {{{"bones", {{{"kind", 1}, {"x", 5}, {"above", 1}, {"count", 0}}}}}, "field 'bones[0].count': expected a number of them from 1 to 100"},
        {{{"bones", {{{"kind", 1}, {"x", 80}, {"above", 1}, {"count", 10}, {"spacing", 2}}}}}, "field 'bones[0].x': lies off the track"},
        {{{"props", {{{"type", "Spaceship"}, {"x", 5}}}}}, "levels/Bad1.json: field 'props[0].type': unknown type Spaceship (there are Barrel, BeachBall"},
        {{{"props", {{{"x", 5}}}}}, "levels/Bad1.json: field 'props[0].type': expected one of Barrel, BeachBall"},
        {{{"props", {{{"type", "HayBale"}, {"x", 25}, {"above", -0.5}}}}}, "levels/Bad1.json: field 'props[0].above': lies inside the ground"},
        // A level that could never end.
        {{{"finish", nullptr}}, "levels/Bad1.json: field 'finish': missing"},
        {{{"finish", "end"}}, "levels/Bad1.json: field 'finish': expected metres along the track"},
        {{{"finish", 10}}, "levels/Bad1.json: field 'finish': lies before the start"},
        {{{"finish", -5}}, "levels/Bad1.json: field 'finish': lies before the start"},
        {{{"finish", 60}}, "levels/Bad1.json: field 'finish': lies too near the end of the track"},
    };
    for (const auto& c : cases) {
        // A new world for each row, so objects left by one mistake cannot fail the check for the
        // next.
        LevelWorld level;
        json bad = Level();
        bad.update(c.more);
        // A row can replace a key but not remove one, so null stands for "leave it out". Without
        // the erase, the loader would be given a null finish instead of a missing one.
        if (bad["finish"].is_null()) bad.erase("finish");
        try {
            ContentLoader::BuildScene(level.world, LevelLoader::SceneFromLayout(bad, "levels/Bad1.json"), "levels/Bad1.json");
            // Records the failure and carries on, so one run shows every mistake that goes
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.more.dump();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
        }
        // Checked for every row, whether or not an error was thrown: a level with a mistake must
        // leave nothing behind, even when the mistake is found as late as an override on a placed
        // object.
        EXPECT_TRUE(level.world.objects().empty()) << c.more.dump();
    }
}
