// Zones in level files: each kind laid over its stretch of the track, and the mistakes named.
#include <gtest/gtest.h>

#include "ZoneWorld.h"
#include "level/LevelLoader.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/ContentError.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "zones/ZonePlacement.h"

using namespace engine;
using nlohmann::json;

namespace {
// The track: flat from x = -20 (20 m behind the start) to 30, up 2 m by x = 40, flat to 100.
json Level(const json& zones) {
    return {{"theme", "Usa"}, {"start", {0, 2}}, {"zones", zones}, {"finish", 60},
            {"terrain", {{{"flat", 50}}, {{"slope", 10}, {"rise", 2}}, {{"flat", 60}}}}};
}
void BuildLevel(ZoneWorld& zone, const json& zones) {
    ContentLoader::BuildScene(zone.world, LevelLoader::SceneFromLayout(Level(zones), "levels/Zones1.json"), "levels/Zones1.json");
}
// The world span of a box collider.
std::pair<float, float> SpanOf(const BoxCollider2D& box) {
    const float centre = box.transform().position().x + box.offset().x;
    return {centre - box.size().x / 2, centre + box.size().x / 2};
}
}  // namespace

TEST(ZonePlacementTest, EachZoneSpansItsStretchOfTheTrack) {
    ZoneWorld zone;
    BuildLevel(zone, {{{"kind", "Rain"}, {"from", 5}, {"to", 25}},
                      {{"kind", "Water"}, {"from", 2}, {"to", 15.3}, {"name", "Puddle"}},
                      {{"kind", "Splash"}, {"from", 35}, {"to", 38}, {"above", 0.5}},
                      {{"kind", "SkyLeaves"}, {"from", 10}, {"to", 50}}});
    GameObject& rain = zone.Object("Rain");
    EXPECT_EQ(rain.transform().parent()->gameObject().name(), "Zones");
    EXPECT_EQ(rain.transform().position(), (Vector3{5, 0, 0}));
    auto [rainFrom, rainTo] = SpanOf(zone.Get<BoxCollider2D>("Rain"));
    EXPECT_FLOAT_EQ(rainFrom, 5);
    EXPECT_FLOAT_EQ(rainTo, 25);

    // The pool: its trigger area, its surface in whole tiles and its far bank over 2 to 15.3 m.
    GameObject& puddle = zone.Object("Puddle");
    auto [areaFrom, areaTo] = SpanOf(*puddle.transform().Find("Area")->gameObject().GetComponent<BoxCollider2D>());
    EXPECT_FLOAT_EQ(areaFrom, 2);
    EXPECT_FLOAT_EQ(areaTo, 15.3f);
    auto& surface = *puddle.transform().Find("Surface")->gameObject().GetComponent<SpriteRenderer>();
    EXPECT_EQ(surface.drawMode, SpriteDrawMode::Tiled);
    EXPECT_FLOAT_EQ(surface.size.x, 5 * 2.56f) << "13.3 m is about five tiles";
    EXPECT_NEAR(surface.bounds().min().x, 2, 1e-4f);
    EXPECT_NEAR(surface.bounds().max().x, 15.3f, 1e-4f);
    EXPECT_NEAR(puddle.transform().Find("BankRight")->position().x, 15.3f, 1e-5f);
    EXPECT_NEAR(puddle.transform().Find("BankLeft")->position().x, 2, 1e-5f);

    // "above" lifts the zone over the ground at "from" (halfway up the slope: 1 m).
    EXPECT_NEAR(zone.Object("Splash").transform().position().y, 1.5f, 1e-4f);

    // Sky particles over 40 m: the emitter's box spans it with twice the template's 20 m rate.
    auto& leaves = zone.Get<ParticleSystem>("SkyLeaves");
    EXPECT_FLOAT_EQ(leaves.shape.size.x, 40);
    EXPECT_FLOAT_EQ(leaves.transform().position().x + leaves.shape.offset.x, 30);
    EXPECT_FLOAT_EQ(leaves.rateOverTime, 2 * 24);
}

TEST(ZonePlacementTest, MistakesNameTheFileAndTheField) {
    ZoneWorld zone;  // the content the level's theme is looked up in
    struct Case {
        json zone;
        const char* field;
    };
    const Case cases[] = {
        {{{"from", 5}, {"to", 10}}, "zones[0].kind"},
        {{{"kind", "../Props/BeachBall"}, {"from", 5}, {"to", 10}}, "zones[0].kind"},
        {{{"kind", ""}, {"from", 5}, {"to", 10}}, "zones[0].kind"},
        {{{"kind", "Rain"}, {"to", 10}}, "zones[0].from"},
        {{{"kind", "Rain"}, {"from", 5}, {"to", "far"}}, "zones[0].to"},
        {{{"kind", "Rain"}, {"from", 10}, {"to", 10}}, "zones[0].to"},
        {{{"kind", "Rain"}, {"from", 90}, {"to", 130}}, "zones[0]"},
        {{{"kind", "Rain"}, {"from", -40}, {"to", 10}}, "zones[0]"},
        {{{"kind", "Rain"}, {"from", 5}, {"to", 10}, {"x", 5}}, "zones[0].x"},
        {{{"kind", "Rain"}, {"from", 5}, {"to", 10}, {"overrides", {{".", 3}}}}, "zones[0].overrides."},
        {3, "zones[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone.dump());
        try {
            LevelLoader::SceneFromLayout(Level(json::array({c.zone})), "levels/Zones1.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("levels/Zones1.json: field '") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
    // A kind with no template is named when the level is built.
    EXPECT_THROW(BuildLevel(zone, json::array({{{"kind", "Lava"}, {"from", 5}, {"to", 10}}})), ContentError);
}

TEST(ZonePlacementTest, AZoneTakesOverridesLikeAnyPlacementButKeepsItsStretch) {
    const json placed = ZonePlacements(
        json::array({{{"kind", "Mud"}, {"from", 10}, {"to", 16}, {"overrides", {{".", {{"WheelParticles", {{"drag", 6}}}, {"ZoneExtent", {{"length", 99}}}}}}}}}),
        -20, 100, "levels/Zones1.json");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["template"], "Zones/Mud");
    EXPECT_EQ(placed[0]["x"], 10);
    EXPECT_EQ(placed[0]["overrides"]["."]["WheelParticles"]["drag"], 6);
    EXPECT_EQ(placed[0]["overrides"]["."]["ZoneExtent"]["length"], 6) << "from and to decide the stretch";

    const json asTemplate = {{"template", "Zones/Rain"}, {"x", 12}};
    EXPECT_EQ(ZonePlacements(json::array({asTemplate}), -20, 100, "levels/Zones1.json")[0], asTemplate)
        << "placed at one x as any template is";
}
