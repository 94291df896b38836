// The rain, snow and sandstorm zones: what the coin sensor's contacts do to the camera's pass, the
// fade after leaving, zones of one kind sharing one pass, and a camera without the pass.
#include <gtest/gtest.h>

#include <functional>

#include "ZoneWorld.h"
#include "platform/core/Routine.h"
#include "platform/render/ScreenPass.h"
#include "zones/RainTrigger.h"
#include "zones/SandstormTrigger.h"
#include "zones/SnowTrigger.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"

using namespace engine;
using nlohmann::json;

namespace {

// One kind of weather zone and the pass it drives.
struct Kind {
    const char* zone;   // its template under Zones/
    const char* pass;   // the pass on the camera
    std::function<float&(GameObject& camera)> value;
    std::function<bool(GameObject& camera)> enabled;
    float sceneValue;  // what the camera below starts with
    float rise, fall, ceiling;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.zone; }

template <class Pass>
std::function<bool(GameObject&)> EnabledOf() {
    return [](GameObject& camera) { return camera.GetComponent<Pass>()->enabled(); };
}

const Kind kKinds[] = {
    {"Rain", "D2RainsPE", [](GameObject& c) -> float& { return c.GetComponent<D2RainsPE>()->Density; },
     EnabledOf<D2RainsPE>(), 1.4f, 0.1f, 0.01f, 1.8f},
    {"Snow", "D2SnowsPE", [](GameObject& c) -> float& { return c.GetComponent<D2SnowsPE>()->ParticleMultiplier; },
     EnabledOf<D2SnowsPE>(), 10, 0.05f, 0.1f, 6},
    {"Sandstorm", "D2FogsNoiseTexPE", [](GameObject& c) -> float& { return c.GetComponent<D2FogsNoiseTexPE>()->Density; },
     EnabledOf<D2FogsNoiseTexPE>(), 2, 0.01f, 0.05f, 1.2f},
};

// The camera has every pass switched on, with the passes' own default values; each zone is one
// of the kind under test, far from the sensors.
class WeatherZoneTest : public ::testing::TestWithParam<Kind> {
protected:
    void Build(int zones = 1) {
        json objects = {
            {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -16}},
             {"components", {{{"type", "Camera"}}, {{"type", "D2RainsPE"}}, {{"type", "D2SnowsPE"}},
                             {{"type", "D2FogsNoiseTexPE"}}, {{"type", "D2FogsPE"}}}}},
            Sensor("CoinSensor", "CoinTrigger"), Sensor("Body", "Player"), Wheel("BackWheel")};
        for (int i = 0; i < zones; ++i)
            objects.push_back({{"template", std::string("Zones/") + GetParam().zone}, {"name", "Zone" + std::to_string(i)},
                               {"position", {100 * (i + 1), 0}}});
        zone.Build(objects);
        camera = &zone.Object("Main Camera");
    }
    float& Value() { return GetParam().value(*camera); }
    bool On() { return GetParam().enabled(*camera); }
    WeatherTrigger& Zone(int i = 0) { return *zone.Object("Zone" + std::to_string(i)).GetComponent<WeatherTrigger>(); }
    void Enter(int i = 0) { Zone(i).OnTriggerEnter2D(zone.ColliderOf("CoinSensor")); }
    void Steps(int n, int i = 0) {
        for (int s = 0; s < n; ++s) Zone(i).OnTriggerStay2D(zone.ColliderOf("CoinSensor"));
    }
    void Exit(int i = 0) { Zone(i).OnTriggerExit2D(zone.ColliderOf("CoinSensor")); }
    // Frames until the pass goes off (at most `limit`); how many it took.
    int FramesUntilOff(int limit = 1000) {
        for (int n = 0; n < limit; ++n) {
            if (!On()) return n;
            zone.Frames(1);
        }
        return -1;
    }

    ZoneWorld zone;
    GameObject* camera = nullptr;
};

TEST_P(WeatherZoneTest, RisesInsideUpToItsCeilingAndFadesOffAfterLeaving) {
    const Kind& k = GetParam();
    Build();
    EXPECT_FALSE(On()) << "every zone switches its pass off when it is created";
    EXPECT_TRUE(camera->GetComponent<D2FogsPE>()->enabled()) << "a pass that no zone drives keeps the scene's state";
    EXPECT_FLOAT_EQ(Value(), k.sceneValue);

    Enter();
    EXPECT_TRUE(On());
    EXPECT_FLOAT_EQ(Value(), k.sceneValue) << "coming on leaves the value alone";

    // The first step clamps a scene value above the ceiling down to it.
    Value() = 0.5f;
    Steps(3);
    EXPECT_NEAR(Value(), 0.5f + 3 * k.rise, 1e-5f);
    Steps(2000);
    EXPECT_FLOAT_EQ(Value(), k.ceiling);

    Exit();
    EXPECT_TRUE(On()) << "the fade takes frames";
    zone.Frames(1);
    EXPECT_NEAR(Value(), k.ceiling - k.fall, 1e-5f);
    const float falls = (k.ceiling - WeatherTrigger::kOffAtOrBelow) / k.fall;
    EXPECT_NEAR(1 + FramesUntilOff(), falls, 1) << "one fall per frame, off at or below 0.1";
    EXPECT_LE(Value(), WeatherTrigger::kOffAtOrBelow + 1e-5f);
    EXPECT_GT(Value(), WeatherTrigger::kOffAtOrBelow - k.fall);
}

TEST_P(WeatherZoneTest, ASceneValueAboveTheCeilingDropsToItOnTheFirstStep) {
    const Kind& k = GetParam();
    Build();
    Value() = k.ceiling + 3;
    Enter();
    Steps(1);
    EXPECT_FLOAT_EQ(Value(), k.ceiling);
}

TEST_P(WeatherZoneTest, DrivingBackInWhileItFadesThickensItFromWhereItGot) {
    const Kind& k = GetParam();
    Build();
    Enter();
    Steps(2000);
    Exit();
    zone.Frames(5);
    const float reached = Value();
    EXPECT_NEAR(reached, k.ceiling - 5 * k.fall, 1e-4f);

    Enter();
    EXPECT_FALSE(Zone().stopSequence) << "the handle is emptied";
    zone.Frames(10);
    EXPECT_FLOAT_EQ(Value(), reached) << "the fade was stopped";
    Steps(1);
    EXPECT_NEAR(Value(), std::min(reached + k.rise, k.ceiling), 1e-5f);
    EXPECT_TRUE(On());
}

TEST_P(WeatherZoneTest, DrivingBackInAfterItWentOffStartsFromTheFaintValue) {
    const Kind& k = GetParam();
    Build();
    Enter();
    Steps(2000);
    Exit();
    ASSERT_GE(FramesUntilOff(), 0);
    const float faint = Value();
    zone.Frames(30);

    Enter();
    EXPECT_TRUE(On());
    EXPECT_FLOAT_EQ(Value(), faint) << "not the scene's value";
    Steps(1);
    EXPECT_NEAR(Value(), faint + k.rise, 1e-5f);
}

TEST_P(WeatherZoneTest, AContactThatEndsBeforeAnyStepInsideComesOnAndFadesAtOnce) {
    const Kind& k = GetParam();
    Build();
    Value() = 1;
    Enter();
    Exit();
    EXPECT_TRUE(On());
    zone.Frames(1);
    EXPECT_NEAR(Value(), std::min(1.0f, k.ceiling) - k.fall, 1e-5f);

    // Already faint: the fade tests before it waits, so it goes off in the same frame.
    Value() = 0.1f;
    Enter();
    EXPECT_TRUE(On());
    Exit();
    EXPECT_FALSE(On());
    EXPECT_FLOAT_EQ(Value(), 0.1f);
}

TEST_P(WeatherZoneTest, TheWheelsAndTheBodyChangeNothing) {
    Build();
    const float before = Value();
    for (const char* part : {"Body", "BackWheel"}) {
        Collider2D& other = zone.ColliderOf(part);
        Zone().OnTriggerEnter2D(other);
        for (int s = 0; s < 20; ++s) Zone().OnTriggerStay2D(other);
        Zone().OnTriggerExit2D(other);
        zone.Frames(3);
    }
    EXPECT_FALSE(On());
    EXPECT_FLOAT_EQ(Value(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeatherZoneTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.zone); });

// Two zones of one kind share the camera's pass and its value. The first zone's fade must not put
// the weather out while the truck is in the second: it stops there, and the second zone fades
// the pass when the truck leaves it. Each physics step here is one per frame.
TEST(TwoWeatherZones, ShareOnePassAndTheWeatherStaysOnInTheSecond) {
    struct Case {
        const char* zone;
        const char* pass;
        bool adjacent;  // the truck enters the second before it has left the first
        float ceiling, fall;
    };
    // The sandstorm fades faster than it thickens: a fade going on in the second zone would put
    // it out within half a second.
    for (const Case c : {Case{"Rain", "D2RainsPE", false, 1.8f, 0.01f}, Case{"Rain", "D2RainsPE", true, 1.8f, 0.01f},
                         Case{"Sandstorm", "D2FogsNoiseTexPE", false, 1.2f, 0.05f},
                         Case{"Sandstorm", "D2FogsNoiseTexPE", true, 1.2f, 0.05f}}) {
        SCOPED_TRACE(std::string(c.zone) + (c.adjacent ? ", adjacent" : ", a gap between"));
        ZoneWorld zone;
        zone.Build({{{"name", "Main Camera"}, {"tag", "MainCamera"},
                     {"components", {{{"type", "Camera"}}, {{"type", c.pass}}}}},
                    Sensor("CoinSensor", "CoinTrigger"),
                    {{"template", std::string("Zones/") + c.zone}, {"name", "First"}, {"position", {20, 0}}},
                    {{"template", std::string("Zones/") + c.zone}, {"name", "Second"}, {"position", {40, 0}}}});
        Collider2D& sensor = zone.ColliderOf("CoinSensor");
        auto& first = *zone.Object("First").GetComponent<WeatherTrigger>();
        auto& second = *zone.Object("Second").GetComponent<WeatherTrigger>();
        GameObject& camera = zone.Object("Main Camera");
        ScreenPass& pass = *camera.GetComponent<ScreenPass>();
        auto value = [&] {
            return c.ceiling == 1.8f ? camera.GetComponent<D2RainsPE>()->Density : camera.GetComponent<D2FogsNoiseTexPE>()->Density;
        };

        first.OnTriggerEnter2D(sensor);
        for (int s = 0; s < 300; ++s) first.OnTriggerStay2D(sensor);
        if (c.adjacent) {
            second.OnTriggerEnter2D(sensor);
            first.OnTriggerExit2D(sensor);
        } else {
            first.OnTriggerExit2D(sensor);
            zone.Frames(3);  // the gap between them: the fade has begun
            second.OnTriggerEnter2D(sensor);
        }
        for (int frame = 0; frame < 60; ++frame) {
            second.OnTriggerStay2D(sensor);
            zone.Frames(1);
            ASSERT_TRUE(pass.enabled()) << "frame " << frame << " in the second zone";
        }
        EXPECT_FLOAT_EQ(value(), c.ceiling);

        second.OnTriggerExit2D(sensor);
        int frames = 0;
        while (pass.enabled() && frames < 1000) {
            zone.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, (c.ceiling - 0.1f) / c.fall, 1.5f) << "one fade, the second zone's";
    }
}

TEST(WeatherZoneWithoutItsPass, LogsOnceAndIgnoresEveryContactWithoutTouchingOtherZones) {
    struct Case {
        const char* zone;
        const char* missingPass;
        const char* line;
    };
    for (const Case c : {Case{"Rain", "D2RainsPE", "No D2RainsPE on main Camera"},
                         Case{"Snow", "D2SnowsPE", "No D2SnowsPE on main Camera"},
                         Case{"Sandstorm", "D2FogsNoiseTexPE", "No D2FogsNoiseTexPE on main Camera"}}) {
        SCOPED_TRACE(c.zone);
        ZoneWorld zone;
        // The camera has the other two passes, each driven by a zone of its own.
        json components = {{{"type", "Camera"}}};
        for (const char* pass : {"D2RainsPE", "D2SnowsPE", "D2FogsNoiseTexPE"})
            if (std::string(pass) != c.missingPass) components.push_back({{"type", pass}});
        json objects = {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", components}},
                        Sensor("CoinSensor", "CoinTrigger")};
        for (const char* kind : {"Rain", "Snow", "Sandstorm"})
            objects.push_back({{"template", std::string("Zones/") + kind}, {"name", kind}});
        zone.Build(objects);
        EXPECT_EQ(Log::Count(c.line), 1u);
        ASSERT_EQ(Log::Lines().size(), 1u) << Log::Lines().back();

        Collider2D& sensor = zone.ColliderOf("CoinSensor");
        for (const char* kind : {"Rain", "Snow", "Sandstorm"}) {
            auto& trigger = *zone.Object(kind).GetComponent<WeatherTrigger>();
            trigger.OnTriggerEnter2D(sensor);
            trigger.OnTriggerStay2D(sensor);
        }
        for (ScreenPass* pass : zone.Object("Main Camera").GetComponents<ScreenPass>())
            EXPECT_TRUE(pass->enabled()) << "the other zones work";
        for (const char* kind : {"Rain", "Snow", "Sandstorm"}) zone.Object(kind).GetComponent<WeatherTrigger>()->OnTriggerExit2D(sensor);
        EXPECT_FALSE(zone.Object(c.zone).GetComponent<WeatherTrigger>()->stopSequence) << "no fade without a pass";
        zone.Frames(2);
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
}

}  // namespace
