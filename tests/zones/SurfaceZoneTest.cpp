// Mud and water zones and the solid spray surface: the wheels' gravity scale and drag, which wheel
// throws spray and when, its mirroring, and the zones' missing pieces.
#include <gtest/gtest.h>

#include "ZoneWorld.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "zones/MudTrigger.h"
#include "zones/WheelParticles.h"

using namespace engine;
using nlohmann::json;

namespace {

// A water zone and a mud zone far from the wheels, whose contacts the tests hand to the zones'
// trigger areas. The front wheel comes first in the scene, so it is the wheel the zones find.
class SurfaceZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        zone.Build({Wheel("FrontWheel"), Wheel("BackWheel"), Sensor("CoinSensor", "CoinTrigger"),
                    {{"template", "Zones/Water"}, {"position", {100, 0}}},
                    {{"template", "Zones/Mud"}, {"position", {110, 0}}}});
        zone.Frames(1);  // the zones' first frame
    }
    MudTrigger& Area(const char* zoneName) {
        return *zone.Object(zoneName).transform().Find("Area")->gameObject().GetComponent<MudTrigger>();
    }
    Rigidbody2D& Body(const char* wheel) { return zone.Get<Rigidbody2D>(wheel); }
    ParticleSystem& Spray(const char* name) { return zone.Get<ParticleSystem>(name); }
    void Enter(const char* zoneName, const char* wheel) { Area(zoneName).OnTriggerEnter2D(zone.ColliderOf(wheel)); }
    void Stay(const char* zoneName, const char* wheel) { Area(zoneName).OnTriggerStay2D(zone.ColliderOf(wheel)); }
    void Exit(const char* zoneName, const char* wheel) { Area(zoneName).OnTriggerExit2D(zone.ColliderOf(wheel)); }
    // Both wheels spin at `spin` degrees per second.
    void Spin(float spin) {
        Body("FrontWheel").SetAngularVelocity(spin);
        Body("BackWheel").SetAngularVelocity(spin);
    }

    ZoneWorld zone;
};

TEST_F(SurfaceZoneTest, EachWheelInsideIsLightAndSluggishAndGetsTheTrucksValuesBack) {
    EXPECT_FALSE(Spray("WaterSpray").isPlaying()) << "stopped on the first frame";
    EXPECT_FALSE(Spray("MudSpray").isPlaying());
    for (const char* wheel : {"FrontWheel", "BackWheel"}) {
        SCOPED_TRACE(wheel);
        Enter("Water", wheel);
        EXPECT_FLOAT_EQ(Body(wheel).gravityScale(), 0.2f);
        EXPECT_FLOAT_EQ(Body(wheel).drag(), 3.5f);
        Exit("Water", wheel);
        EXPECT_FLOAT_EQ(Body(wheel).gravityScale(), 1.75f);
        EXPECT_FLOAT_EQ(Body(wheel).drag(), 0.0f);
    }
    // Only wheels count: the coin sensor goes through without a change or a failure.
    Area("Water").OnTriggerEnter2D(zone.ColliderOf("CoinSensor"));
    Area("Water").OnTriggerStay2D(zone.ColliderOf("CoinSensor"));
    Area("Water").OnTriggerExit2D(zone.ColliderOf("CoinSensor"));
    EXPECT_FALSE(Spray("WaterSpray").isPlaying());
}

TEST_F(SurfaceZoneTest, TheFrontWheelGetsSluggishButThrowsNoSpray) {
    Enter("Mud", "FrontWheel");
    Spin(-900);
    for (int step = 0; step < 5; ++step) Stay("Mud", "FrontWheel");
    EXPECT_FLOAT_EQ(Body("FrontWheel").gravityScale(), 0.2f);
    EXPECT_FALSE(Spray("MudSpray").isPlaying());
}

TEST_F(SurfaceZoneTest, TheRearWheelThrowsSprayAboveTwoHundredDegreesPerSecondMirroredByDirection) {
    struct Case {
        float spin;  // of the wheel the zone found (here the front one)
        bool spray;
        float scaleX;  // of the spray, when it plays
    };
    const Case cases[] = {
        {-200.5f, true, 1},  // rolling forward: out behind, as drawn
        {200.5f, true, -1},  // rolling back: mirrored
        {-900, true, 1},     {900, true, -1},
        {200, false, 0},     {-200, false, 0},  // exactly 200 is not faster
        {0, false, 0},
    };
    Enter("Water", "BackWheel");
    zone.Object("BackWheel").transform().SetPosition({-480, 3, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        // The rear wheel itself stands still: the spin that decides is the found wheel's.
        Body("FrontWheel").SetAngularVelocity(c.spin);
        Body("BackWheel").SetAngularVelocity(0);
        Stay("Water", "BackWheel");
        ParticleSystem& spray = Spray("WaterSpray");
        EXPECT_EQ(spray.isPlaying(), c.spray);
        if (!c.spray) continue;
        EXPECT_EQ(spray.transform().localScale(), (Vector3{c.scaleX, 1, 1}));
        EXPECT_EQ(spray.transform().position(), (Vector3{-480, 3, 0.5f})) << "at the rear wheel";
    }
}

TEST_F(SurfaceZoneTest, LeavingOneOfTwoOverlappingZonesRestoresTheWheelWhileStillInTheOther) {
    // This truck's wheels have values of their own; a zone gives back the truck templates' ones.
    Body("BackWheel").SetGravityScale(1.2f);
    Body("BackWheel").SetDrag(0.4f);
    Enter("Water", "BackWheel");
    Enter("Mud", "BackWheel");
    Spin(-900);
    Stay("Mud", "BackWheel");
    ASSERT_TRUE(Spray("MudSpray").isPlaying());

    Exit("Water", "BackWheel");
    EXPECT_FLOAT_EQ(Body("BackWheel").gravityScale(), 1.75f);
    EXPECT_FLOAT_EQ(Body("BackWheel").drag(), 0.0f);
    Stay("Mud", "BackWheel");
    EXPECT_FLOAT_EQ(Body("BackWheel").gravityScale(), 1.75f) << "the zone values come back only on entering";
    Enter("Mud", "BackWheel");
    EXPECT_FLOAT_EQ(Body("BackWheel").gravityScale(), 0.2f);

    Exit("Mud", "BackWheel");
    EXPECT_FALSE(Spray("MudSpray").isPlaying()) << "leaving stops the spray";
}

TEST(SurfaceZoneMissingPieces, EachLogsOneLineAndTheZoneGoesOnWithoutFailing) {
    ZoneWorld zone;
    zone.Build({
        // A trigger area with no zone above it.
        {{"name", "LoneArea"}, {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}, {{"type", "MudTrigger"}}}}},
        // A zone without a spray, and no wheel in the scene yet.
        {{"name", "Dry"}, {"position", {50, 0}}, {"components", {{{"type", "WheelParticles"}}}},
         {"children", {{{"name", "Area"}, {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}, {{"type", "MudTrigger"}}}}}}}},
        {{"template", "Zones/Water"}, {"position", {100, 0}}}});
    zone.Frames(1);
    EXPECT_EQ(Log::Count("Parent for MudTrigger is missing WheelParticles script"), 1u);
    EXPECT_EQ(Log::Count("No object tagged Wheel for the spray of Dry"), 1u);
    EXPECT_EQ(Log::Count("No object tagged Wheel for the spray of Water"), 1u);
    EXPECT_EQ(Log::Lines().size(), 3u);

    // The truck comes later: the zones take its wheel when they need one.
    zone.world.Instantiate(*ContentLoader::TemplateFromJson(Wheel("BackWheel", {-300, 50}), "Wheel"));
    Collider2D& wheel = zone.ColliderOf("BackWheel");
    zone.Get<Rigidbody2D>("BackWheel").SetAngularVelocity(-600);
    auto areaOf = [&](const char* object) -> MudTrigger& {
        GameObject& o = zone.Object(object);
        Transform* area = o.transform().Find("Area");
        return *(area ? area->gameObject() : o).GetComponent<MudTrigger>();
    };
    for (const char* object : {"LoneArea", "Dry", "Water"}) {
        SCOPED_TRACE(object);
        MudTrigger& area = areaOf(object);
        area.OnTriggerEnter2D(wheel);
        EXPECT_FLOAT_EQ(zone.Get<Rigidbody2D>("BackWheel").gravityScale(), std::string(object) == "LoneArea" ? 1.75f : 0.2f);
        area.OnTriggerStay2D(wheel);
        area.OnTriggerExit2D(wheel);
        EXPECT_FLOAT_EQ(zone.Get<Rigidbody2D>("BackWheel").gravityScale(), 1.75f);
    }
    areaOf("Water").OnTriggerStay2D(wheel);
    EXPECT_TRUE(zone.Get<ParticleSystem>("WaterSpray").isPlaying()) << "the late wheel's spin decides";
    EXPECT_EQ(Log::Lines().size(), 3u);
}

// The solid surface through real contacts: a wheel resting on the splash's bed.
TEST(SolidSpraySurface, ThrowsSprayFromTheRearWheelStandingStillUntilAWheelLeaves) {
    ZoneWorld zone;
    zone.Build({{{"template", "Zones/Splash"}, {"position", {0, 0}}},
                Wheel("BackWheel", {5, 0.65}), Wheel("FrontWheel", {7, 0.65})});
    ParticleSystem& spray = zone.Get<ParticleSystem>("SplashSpray");
    zone.Frames(1);
    EXPECT_FALSE(spray.isPlaying()) << "stopped on its first frame, before any contact";
    zone.Frames(30);
    ASSERT_LT(zone.Get<Rigidbody2D>("BackWheel").velocity().magnitude(), 0.05f) << "at rest on the bed";
    EXPECT_TRUE(spray.isPlaying()) << "no speed to reach";
    EXPECT_NEAR(spray.transform().position().x, 5, 0.01f);

    // The front wheel lifts off: its contact ends, the spray stops although the rear one stays.
    zone.Get<Collider2D>("FrontWheel").SetEnabled(false);
    EXPECT_FALSE(spray.isPlaying());
    zone.world.Frame(0.02f);
    EXPECT_TRUE(spray.isPlaying()) << "the rear wheel's next step on the bed starts it again";
}

}  // namespace
