/*
 * Checks the particle emitter's simulation without drawing: how many particles are born and die,
 * where they fly, how they look over their life and how content sets them up. A test takes a quiet
 * emitter from the fixture, switches on just the settings it is about, runs whole frames and
 * compares counts, particles or the corners from AppendQuads with values worked out by hand.
 * Settings are written before the first frame runs, so they hold from the emitter's time 0. The
 * random sequence, the time scale and the log are shared by the process, so tests seed, restore or
 * clear them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAnimComponents(); }
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }

    // An emitter that only bursts or only streams, still particles (speed 0) living 10 s.
    ParticleSystem& Emitter(const std::string& name = "Emitter") {
        auto& o = world.CreateGameObject(name);
        auto& p = o.AddComponent<ParticleSystem>();
        p.rateOverTime = 0;
        p.startSpeed = {0, 0};
        p.startLifetime = {10, 10};
        // Longer than the tests run, so a burst at time 0 does not come round again unless a test
        // shortens the cycle.
        p.duration = 100;
        return p;
    }
    // Rounds to whole frames of the given length: 0.25 s is 15 frames of 1/60 s, 5 of 1/20 s or a
    // single one of 0.25 s.
    void Seconds(float s, float frame = kFrame) { world.RunFrames(static_cast<int>(s / frame + 0.5f), frame); }

    World world;
};
}  // namespace

TEST_F(ParticleSystemTest, SteadyEmissionFollowsTheRateAndParticlesLiveTheirLifetime) {
    // The same count whatever the frame length: births are spread through each frame.
    for (float frame : {1.0f / 60.0f, 1.0f / 20.0f, 0.25f}) {
        SCOPED_TRACE(frame);
        ParticleSystem& p = Emitter();
        p.rateOverTime = 20;
        p.startLifetime = {0.5f, 0.5f};
        Seconds(0.25f, frame);
        // 20 a second for 0.25 s is 5. One either way is allowed, for a birth that falls on the
        // edge of a frame.
        EXPECT_NEAR(static_cast<double>(p.particleCount()), 5, 1);
        Seconds(2, frame);  // steady: births balance deaths, 20 per second living half a second
        // 20 births a second times a life of 0.5 s leaves 10 alive at any moment.
        EXPECT_NEAR(static_cast<double>(p.particleCount()), 10, 1);
        for (const Particle& q : p.particles()) {
            // A particle that reaches its lifetime is removed in that same frame, so none is ever
            // seen at its full age.
            EXPECT_LT(q.age, 0.5f);
            EXPECT_GE(q.age, 0);
        }
        world.DestroyImmediate(p.gameObject());
    }
}

TEST_F(ParticleSystemTest, BurstsComeAtTheirTimesForTheirCyclesAndAgainEachLoop) {
    ParticleSystem& p = Emitter();
    p.duration = 2;
    // The second burst has 3 cycles 0.25 s apart. Particles live 10 s, so the counts below only
    // add up: 30, then 5 three times to 45, then the next loop's 30 to 75 and 5 to 80.
    p.bursts = {{0, 30, 30, 1, 1}, {0.5f, 5, 5, 3, 0.25f}};
    struct Step {
        float until;
        size_t count;
    };
    // 30 at once; 5 at 0.5, 0.75 and 1.0; the loop starts again at 2 s.
    const Step steps[] = {{0.1f, 30}, {0.55f, 35}, {0.8f, 40}, {1.9f, 45}, {2.1f, 75}, {2.6f, 80}};
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.until);
        // The times in the table count from the start, so only the difference from the last step
        // is run.
        Seconds(s.until - now);
        now = s.until;
        EXPECT_EQ(p.particleCount(), s.count);
    }
    // A count given as a range is drawn for each burst, both ends included.
    ParticleSystem& ranged = Emitter("Ranged");
    // With 0 cycles the burst keeps repeating at its interval: ten bursts in one second, with 2 to
    // 4 particles each, give 20 to 40.
    ranged.bursts = {{0, 2, 4, 0, 0.1f}};
    Seconds(1);
    EXPECT_GE(ranged.particleCount(), 20u);
    EXPECT_LE(ranged.particleCount(), 40u);
}

TEST_F(ParticleSystemTest, StopEndsBirthsAndTheLivingFinishTheirLives) {
    ParticleSystem& p = Emitter();
    p.rateOverTime = 30;
    p.startLifetime = {1, 1};
    Seconds(1);
    ASSERT_TRUE(p.isPlaying());
    size_t before = p.particleCount();
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    Seconds(0.5f);
    // About half of the particles are older than 0.5 s when Stop comes, so half a second later
    // some are gone and some remain.
    EXPECT_LT(p.particleCount(), before);
    EXPECT_GT(p.particleCount(), 0u);
    // 1.1 s after Stop, longer than the whole life of the last particle born.
    Seconds(0.6f);
    EXPECT_EQ(p.particleCount(), 0u);
    // Play again starts a fresh cycle; Play while playing goes on without a restart.
    p.bursts = {{0, 10, 10, 1, 1}};
    p.Play();
    Seconds(0.1f);
    // The burst at time 0 can only appear if Play put the clock back to the start. The steady rate
    // adds a few more, hence at least 10.
    EXPECT_GE(p.particleCount(), 10u);
    float t = p.time();
    p.Play();
    Seconds(0.1f);
    EXPECT_GT(p.time(), t);
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0u);
    // Clear removes the living particles but does not stop the emitter.
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleSystemTest, ACycleThatDoesNotLoopPlaysUntilItsLastParticleIsGone) {
    ParticleSystem& p = Emitter();
    p.looping = false;
    p.duration = 1;
    p.startLifetime = {0.5f, 0.5f};
    p.bursts = {{0.9f, 4, 4, 1, 1}};
    Seconds(1.2f);
    // At 1.2 s the 1 s cycle is over, but the burst from 0.9 s lives until 1.4 s. So isEmitting is
    // already false while isPlaying stays true until the last particle dies.
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 4u);
    Seconds(0.3f);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleSystemTest, APauseFreezesEveryParticleAndEveryBirth) {
    ParticleSystem& p = Emitter();
    p.rateOverTime = 20;
    p.startSpeed = {2, 2};
    p.gravity = {0, -5};
    Seconds(0.5f);
    auto before = p.particles();
    Time::SetTimeScale(0);
    Seconds(2);
    // Restored before the ASSERT, which leaves the test at once when it fails and would otherwise
    // keep later tests paused.
    Time::SetTimeScale(1);
    ASSERT_EQ(p.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Compared exactly, with no tolerance: a frame with no game time must not touch the
        // particles at all.
        EXPECT_EQ(p.particles()[i].position, before[i].position);
        EXPECT_EQ(p.particles()[i].age, before[i].age);
    }
    Seconds(0.1f);
    // 0.1 s at 20 a second brings about two births, and none of the older ones die within their 10
    // s.
    EXPECT_GT(p.particleCount(), before.size());
}

TEST_F(ParticleSystemTest, ASeededGameRepeatsItsParticlesAndTheirDrawsLeaveTheGamesAlone) {
    // Plays one second in a world of its own from the given seed. The trace holds each particle's
    // place and size, and its last entry is the game's next random draw, which the checks below
    // read with back().
    auto run = [&](uint64_t seed, float rate, int others = 0) {
        Random::InitState(seed);
        World w;
        // Made before the emitter under test, so any draw they took from the shared sequence would
        // shift the last entry.
        for (int i = 0; i < others; ++i) w.CreateGameObject("Lantern").AddComponent<ParticleSystem>();
        auto& p = w.CreateGameObject("Spray").AddComponent<ParticleSystem>();
        p.rateOverTime = rate;
        p.startSpeed = {1, 4};
        p.startSize = {0.1f, 0.5f};
        p.shape.type = EmitterShapeType::Circle;
        w.RunFrames(60, kFrame);
        std::vector<float> trace;
        for (const Particle& q : p.particles()) trace.insert(trace.end(), {q.position.x, q.position.y, q.size});
        trace.push_back(static_cast<float>(Random::NextBits() >> 8));  // the game's next draw
        return trace;
    };
    auto a = run(7, 30), b = run(7, 30), c = run(8, 30);
    EXPECT_EQ(a, b);
    // The particles do depend on the game's seed, even though they take nothing from its sequence.
    EXPECT_NE(a, c);
    // However many emitters there are and whatever they make, the game's own sequence goes on the same.
    EXPECT_EQ(run(7, 30).back(), run(7, 300, 3).back());
    float afterEmitters = run(7, 30).back();
    // Seeds again and draws at once, with no emitter in between. The equal number shows that
    // emitters do not move the game's sequence on by even one step.
    Random::InitState(7);
    EXPECT_EQ(afterEmitters, static_cast<float>(Random::NextBits() >> 8));  // none at all
}

TEST_F(ParticleSystemTest, NegativeScaleOrFlipMirrorsBirthPlacesAndFlight) {
    struct Case {
        const char* what;
        float scaleX;
        bool flip;
        float expectedSide;  // +1 right of the emitter, -1 left
    };
    // A negative scale and a flip each mirror once, so both together cancel out and the particles
    // are on the right again.
    const Case cases[] = {{"as set", 1, false, 1}, {"scale -1", -1, false, -1}, {"flipX", 1, true, -1}, {"both", -1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
            ParticleSystem& p = Emitter();
            p.transform().SetPosition({10, 0, 0});
            p.transform().SetLocalScale({c.scaleX, 1, 1});
            p.flipX = c.flip;
            p.simulationSpace = space;
            p.shape.offset = {1, 0};
            p.shape.angle = 0;
            // With angle and spread 0 every particle flies straight along x, so one expected
            // distance fits them all.
            p.shape.spread = 0;
            p.startSpeed = {3, 3};
            p.bursts = {{0, 5, 5, 1, 1}};
            Seconds(0.5f);
            ASSERT_EQ(p.particleCount(), 5u);
            // Where the particles are drawn, in world space.
            std::vector<Vertex> corners;
            p.AppendQuads(corners);
            // Four corners for each particle. Corners 0 and 2 lie opposite each other, so their
            // middle is the particle's centre.
            for (size_t i = 0; i < corners.size(); i += 4) {
                float x = (corners[i].x + corners[i + 2].x) / 2;
                // Multiplying by the side makes the distance positive on either side: a particle
                // at x = 7.5 with side -1 gives 2.5 too.
                EXPECT_NEAR((x - 10) * c.expectedSide, 2.5f, 0.1f);  // 1 from the offset, 1.5 flown
            }
            world.DestroyImmediate(p.gameObject());
        }
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownTheScreenWhicheverWayTheEmitterIsTurned) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem& p = Emitter();
        p.simulationSpace = space;
        // If gravity turned with the emitter, the particle would move along x instead of down.
        p.transform().SetRotation(90);
        p.gravity = {0, -10};
        p.bursts = {{0, 1, 1, 1, 1}};
        Seconds(1);
        std::vector<Vertex> corners;
        p.AppendQuads(corners);
        ASSERT_EQ(corners.size(), 4u);
        float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
        EXPECT_NEAR(x, 0, 1e-3f);
        // Half of 10 * 1 * 1 is 5, downwards. The tolerance takes up the small error of moving in
        // 60 steps.
        EXPECT_NEAR(y, -5, 0.2f);  // half of g t²
        world.DestroyImmediate(p.gameObject());
    }
}

TEST_F(ParticleSystemTest, TheCountNeverPassesItsMaximum) {
    ParticleSystem& p = Emitter();
    p.rateOverTime = 1000;
    p.maxParticles = 50;
    // The burst alone is ten times the limit and the rate keeps pushing as well. Surplus births
    // are dropped, and as none die within the second the count is exactly 50.
    p.bursts = {{0, 500, 500, 1, 1}};
    Seconds(1);
    EXPECT_EQ(p.particleCount(), 50u);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverEachLife) {
    ParticleSystem& p = Emitter();
    p.startLifetime = {2, 2};
    p.startSize = {1, 1};
    p.startColor.colors = {{1, 0, 0, 1}};
    // The key times are shares of the life from 0 to 1, not seconds.
    p.sizeOverLifetime.keys = {{0, 1.0f}, {1, 3.0f}};
    p.colorOverLifetime.keys = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}};
    p.bursts = {{0, 1, 1, 1, 1}};
    Seconds(1);  // half way through its life
    std::vector<Vertex> corners;
    p.AppendQuads(corners);
    ASSERT_EQ(corners.size(), 4u);
    // Half way from 1 to 3 is 2, times the start size of 1. Corners 0 and 1 span the width.
    EXPECT_NEAR(corners[1].x - corners[0].x, 2, 0.05f);
    // Vertex colours run from 0 to 255, so half alpha is about 128.
    EXPECT_NEAR(corners[0].a, 128, 3);
    EXPECT_NEAR(corners[0].r, 128, 3);  // premultiplied by its alpha
    // The colour over life multiplies the start colour: white leaves pure red without any green.
    EXPECT_EQ(corners[0].g, 0);
}

TEST_F(ParticleSystemTest, PlaysWhenItsObjectBecomesActiveUnlessStoppedBeforeItWoke) {
    struct Stopper : Component {
        void Awake() override { GetComponentInChildren<ParticleSystem>(true)->Stop(); }
    };
    // A lantern stops its sparkles when it is made, before the emitter below it wakes.
    {
        // The batch holds waking back until the block ends. Without it the Stopper would look for
        // an emitter before the child had been made.
        World::Batch batch(world);
        auto& lantern = world.CreateGameObject("Lantern");
        lantern.AddComponent<Stopper>();
        world.CreateGameObject("Sparkles", &lantern.transform()).AddComponent<ParticleSystem>().rateOverTime = 50;
    }
    // Fireworks wait inactive until the celebration shows them.
    ParticleSystem& fireworks = Emitter("Fireworks");
    fireworks.bursts = {{0, 20, 20, 1, 1}};
    // Put away before any frame runs, so the burst at time 0 is still to come when the object is
    // shown.
    fireworks.gameObject().SetActive(false);
    Seconds(0.5f);
    auto* sparkles = world.Find("Sparkles")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(sparkles->isPlaying());
    EXPECT_EQ(sparkles->particleCount(), 0u);
    EXPECT_FALSE(fireworks.isPlaying());
    fireworks.gameObject().SetActive(true);
    Seconds(0.1f);
    EXPECT_EQ(fireworks.particleCount(), 20u);
    // Put away, nothing is left hanging; shown again, it starts afresh.
    fireworks.gameObject().SetActive(false);
    // Checked without running a frame: the particles go as soon as the object is put away.
    EXPECT_EQ(fireworks.particleCount(), 0u);
    fireworks.gameObject().SetActive(true);
    Seconds(0.1f);
    // Exactly 20 again: the burst comes anew, with nothing left over from the first showing.
    EXPECT_EQ(fireworks.particleCount(), 20u);
}

TEST_F(ParticleSystemTest, ReadsEverySettingFromContentAndNamesTheFieldOfABadOne) {
    // Ranges are written either as a pair or, like startSpeed, as one number. The checks below
    // take a sample of the settings, mainly those that are turned into ranges, enums and lists.
    auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Fireworks", "components": [{"type": "ParticleSystem",
      "duration": 1.5, "looping": false, "startLifetime": [0.8, 1.2], "startSpeed": 4, "startSize": [0.1, 0.2],
      "startColor": {"oneOf": ["#ff3030", "#30ff30"]}, "gravity": [0, -3], "drag": 0.5,
      "sizeOverLifetime": [[0, 1], [1, 0]], "colorOverLifetime": [[0, "#ffffff"], [1, "#ffffff00"]],
      "rateOverTime": 0, "bursts": [{"time": 0, "count": [20, 30], "cycles": 3, "interval": 0.5}],
      "shape": {"type": "Circle", "radius": 0.2}, "simulationSpace": "World", "maxParticles": 300,
      "blend": "Additive", "sortingOrder": 5, "playOnAwake": false}]}]})");
    ContentLoader::BuildScene(world, scene, "Inline.json");
    auto* p = world.Find("Fireworks")->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->startLifetime.max, 1.2f);
    EXPECT_EQ(p->startColor.mode, ColorRange::Mode::OneOf);
    EXPECT_EQ(p->bursts.at(0).maxCount, 30);
    EXPECT_EQ(p->shape.type, EmitterShapeType::Circle);
    EXPECT_EQ(p->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(p->blend, BlendMode::Additive);
    EXPECT_EQ(p->sortingOrder, 5);
    // playOnAwake is false here, so being built into an active object does not start it.
    EXPECT_FALSE(p->isPlaying());

    // Each pair is a component with a bad setting and the words its error must contain. The second
    // one gives a count range whose lower end, 5, is above its upper end, 2.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "ParticleSystem", "shape": {"type": "Star"}})", "field 'shape': unknown value 'Star'"},
        {R"({"type": "ParticleSystem", "bursts": [{"count": [5, 2]}]})", "field 'bursts'"},
        {R"({"type": "ParticleSystem", "sizeOverLifetime": [[1, 2], [0.5, 1]]})", "keys must come in order"},
        {R"({"type": "ParticleSystem", "startColor": {"min": "#fff"}})", "field 'startColor'"},
    };
    for (const auto& [component, expected] : bad) {
        SCOPED_TRACE(component);
        auto broken = nlohmann::json::parse(R"({"objects": [{"name": "Spray", "components": []}]})");
        // Puts the component under test into an otherwise good scene, so the error can only come
        // from that component.
        broken["objects"][0]["components"].push_back(nlohmann::json::parse(component));
        try {
            ContentLoader::BuildScene(world, broken, "Bad.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.json: object 'Spray', component ParticleSystem"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}
