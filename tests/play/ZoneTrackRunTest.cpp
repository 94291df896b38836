// The zone test track driven with the gas held, as a child would: each weather zone thickens its
// pass only while the truck is in it, the sky particles play only there, and mud and water make
// the wheels sluggish and the truck slower, with spray, until it drives out.
#include "PlayRun.h"
#include "app/RunReport.h"

namespace play_test {
namespace {

class ZoneTrackRun : public ::testing::Test {
protected:
    // Drives on until the truck's chassis reaches x; the report then.
    json At(float x) {
        EXPECT_TRUE(run.Play(30, [&] { return run.Position().x >= x; })) << run.game().error();
        EXPECT_GE(run.Position().x, x) << "the truck got stuck before x = " << x;
        return BuildRunReport(run.game().world());
    }
    // Seconds from reaching x = from to reaching x = to.
    double Crossing(float from, float to) {
        At(from);
        const double start = Time::time();
        At(to);
        return Time::time() - start;
    }
    static bool Playing(const json& report, const std::string& emitter) {
        for (const json& e : report["particles"])
            if (e["name"] == emitter && e["playing"] == true) return true;
        return false;
    }
    static void ExpectWheels(const json& report, float gravityScale, float drag) {
        ASSERT_EQ(report["player"]["wheels"].size(), 2u);
        for (const json& w : report["player"]["wheels"]) {
            EXPECT_NEAR(w["gravityScale"].get<float>(), gravityScale, 1e-6f) << w["name"];
            EXPECT_NEAR(w["drag"].get<float>(), drag, 1e-6f) << w["name"];
        }
    }

    PlayRun run{Hold("GasPedal", 120), Vehicle{}, "ZoneTrack"};
};

TEST_F(ZoneTrackRun, EachZoneActsWhileTheTruckIsInsideAndStopsAfter) {
    json r = At(10);
    for (const char* pass : {"D2RainsPE", "D2SnowsPE", "D2FogsNoiseTexPE"}) EXPECT_FALSE(r["effects"][pass]["enabled"]) << pass;
    EXPECT_EQ(r["player"]["wheels"][0]["name"], "BackWheel");
    ExpectWheels(r, 1.75f, 0);

    struct Weather {
        const char* pass;
        const char* value;
        float ceiling, to;
    };
    // Each zone is 20 m long; near its end the pass is at its ceiling, and a few seconds after
    // the truck left (just before the next zone) it is off again.
    for (const Weather w : {Weather{"D2RainsPE", "Density", 1.8f, 40}, Weather{"D2SnowsPE", "ParticleMultiplier", 6, 80},
                            Weather{"D2FogsNoiseTexPE", "Density", 1.2f, 120}}) {
        SCOPED_TRACE(w.pass);
        r = At(w.to - 1);
        EXPECT_TRUE(r["effects"][w.pass]["enabled"]);
        EXPECT_NEAR(r["effects"][w.pass][w.value].get<float>(), w.ceiling, 1e-5f);
        r = At(w.to + 18);
        EXPECT_FALSE(r["effects"][w.pass]["enabled"]);
        EXPECT_LE(r["effects"][w.pass][w.value].get<float>(), 0.1f + 1e-5f);
    }

    EXPECT_FALSE(Playing(r, "SkyLeaves")) << "2 m before its zone";
    EXPECT_TRUE(Playing(At(150), "SkyLeaves"));
    EXPECT_FALSE(Playing(At(170), "SkyLeaves"));

    // Mud and water, each after 20 m of flat ground.
    struct Surface {
        float from;
        const char* spray;
    };
    for (const Surface s : {Surface{180, "MudSpray"}, Surface{220, "WaterSpray"}}) {
        SCOPED_TRACE(s.spray);
        const double flat = Crossing(s.from - 18, s.from - 2);
        At(s.from + 1);
        const double inside = Crossing(s.from + 2, s.from + 18);
        r = BuildRunReport(run.game().world());
        ExpectWheels(r, 0.2f, 3.5f);
        EXPECT_TRUE(Playing(r, s.spray)) << "the rear wheel spins fast in it";
        EXPECT_GT(inside, flat) << "slower inside than on the flat ground before";
        r = At(s.from + 24);
        ExpectWheels(r, 1.75f, 0);
        EXPECT_FALSE(Playing(r, s.spray));
    }

    r = At(270);
    EXPECT_TRUE(Playing(r, "SplashSpray"));
    ExpectWheels(r, 1.75f, 0);
    EXPECT_FALSE(Playing(At(288), "SplashSpray"));  // past the splash, at the finish arch
}

TEST(ZoneTrackVehicles, TheTrackDrivesTheKidCarAskedForAsAKidCarRide) {
    PlayRun run(Hold("GasPedal", 2), Vehicle{false, 3}, "ZoneTrack");
    ASSERT_TRUE(run.Play(1));
    EXPECT_NE(run.game().world().Find("KidCar3"), nullptr);
    EXPECT_EQ(run.game().world().FindObjectsOfType<CarControllerNew>().size(), 1u);
    json r = BuildRunReport(run.game().world());
    EXPECT_EQ(r["preferences"]["SpinWheelUsed"], 1);
    EXPECT_EQ(r["player"]["wheels"].size(), 2u);
}

}  // namespace
}  // namespace play_test
