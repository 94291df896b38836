// One engine frame of a busy scene beside the bare Box2D step of the same bodies, so the engine's own
// share of the frame (transform sync, contact bookkeeping and callbacks, component hooks) shows.
//
//   bench_physics                  prints both timings and the engine's share
//   bench_physics --benchmark_...  the usual Google Benchmark options
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kBodies = 300;
// One benchmark iteration is this many frames, so the reported times must be divided by it to get
// the time of a single frame.
constexpr int kFramesPerRun = 250;  // 5 s of play: the bodies fall, land, roll and pile up
constexpr float kStep = Time::kFixedStep;

// The height stays within 4.5 of zero, as the two waves add up to at most 1.5 + 3.0. It depends on
// x alone, so both scenes get the same ground.
float TerrainHeight(float x) { return 1.5f * std::sin(0.3f * x) + 3.0f * std::sin(0.07f * x); }

// Gives 401 points from x = -100 to x = 100, half a unit apart and in order from left to right.
// RawScene relies on that order when it turns them round.
std::vector<Vector2> TerrainPoints() {
    std::vector<Vector2> points;
    for (int i = 0; i <= 400; ++i) {
        float x = -100.0f + 0.5f * static_cast<float>(i);
        points.push_back({x, TerrainHeight(x)});
    }
    return points;
}

struct Placement {
    Vector2 position;
    bool box;
};

std::vector<Placement> Placements() {
    std::vector<Placement> out;
    for (int i = 0; i < kBodies; ++i) {
        float x = -90.0f + 1.2f * static_cast<float>(i / 2);
        float y = TerrainHeight(x) + (i % 2 == 0 ? 3.0f : 4.5f);
        out.push_back({{x, y}, i % 3 != 0});
    }
    return out;
}

// Game-like per-body components: one reads its body every step and frame, one listens to contacts.
class Wobble : public Component {
public:
    // The body is looked up once and then used unchecked in every step, so an object needs its
    // Rigidbody2D before this component starts.
    void Start() override { body_ = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override { speed_ += body_->velocity().x + body_->angularVelocity() * 0.001f; }
    void Update() override { height_ = transform().position().y; }
    float speed_ = 0, height_ = 0;

private:
    Rigidbody2D* body_ = nullptr;
};

class ContactCounter : public Component {
public:
    void FixedUpdate() override { ++steps_; }
    void Update() override { frames_ += steps_ > 0 ? 1 : 0; }
    // Only touches with the terrain count as hits, told by the tag that EngineScene puts on it;
    // crates and balls hitting each other do not.
    void OnCollisionEnter2D(Collision2D& c) override { hits_ += c.collider().CompareTag("Ground") ? 1 : 0; }
    void OnCollisionStay2D(Collision2D&) override { ++touching_; }
    int steps_ = 0, frames_ = 0, hits_ = 0, touching_ = 0;
};

struct EngineScene {
    World world;
    // Declared after the world because it is built from it; members are destroyed in reverse
    // order, so the world also outlives it.
    PhysicsWorld physics{world};

    EngineScene() {
        GameObject& terrain = world.CreateGameObject("Terrain");
        terrain.SetTag("Ground");
        terrain.AddComponent<EdgeCollider2D>().SetPoints(TerrainPoints());
        for (const Placement& p : Placements()) {
            GameObject& o = world.CreateGameObject(p.box ? "Crate" : "Ball");
            o.transform().SetPosition(p.position);
            o.AddComponent<Rigidbody2D>().SetUseAutoMass(true);
            if (p.box) o.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.6f});
            else o.AddComponent<CircleCollider2D>().SetRadius(0.3f);
            o.AddComponent<Wobble>();
            o.AddComponent<ContactCounter>();
        }
    }
};

// The same bodies built straight on Box2D, as the engine builds them.
struct RawScene {
    // Gravity here, and friction and damping below, are written out, while EngineScene leaves them
    // to the engine. If the engine's values change, these must follow, or the two scenes no longer
    // play alike.
    b2World world{b2Vec2(0.0f, -9.81f)};

    RawScene() {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        std::vector<b2Vec2> vertices;
        auto points = TerrainPoints();
        // Box2D chains collide on one side only, to the right of their direction. Walking the
        // points from right to left turns that side up; in the other order the bodies would fall
        // through.
        for (auto it = points.rbegin(); it != points.rend(); ++it) vertices.push_back({it->x, it->y});
        b2ChainShape chain;
        // The two extra points continue the first and last segments in a straight line, at x =
        // 100.5 and x = -100.5, so the ends of the chain have neighbours for smooth collision.
        chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), 2.0f * vertices[0] - vertices[1],
                          2.0f * vertices.back() - vertices[vertices.size() - 2]);
        b2FixtureDef chainFixture;
        chainFixture.shape = &chain;
        chainFixture.friction = 0.4f;
        ground->CreateFixture(&chainFixture);
        for (const Placement& p : Placements()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = {p.position.x, p.position.y};
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half the width and height, so this is the 0.6 by 0.6 crate of
            // EngineScene.
            box.SetAsBox(0.3f, 0.3f);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef fixture;
            fixture.shape = p.box ? static_cast<b2Shape*>(&box) : &circle;
            fixture.density = 1;
            fixture.friction = 0.4f;
            // CreateFixture copies the shape, which is why shapes local to the loop will do.
            body->CreateFixture(&fixture);
        }
    }
};

template <class Scene, class StepFn>
void RunEpisodes(benchmark::State& state, StepFn step) {
    for (auto _ : state) {
        // Each iteration starts from a new scene, as bodies that have settled fall asleep and
        // would make later runs cheaper. Building and destroying the scene stay outside the two
        // clock readings.
        auto scene = std::make_unique<Scene>();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRun; ++i) step(*scene);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRun);
}

void BM_EngineFrame(benchmark::State& state) {
    RunEpisodes<EngineScene>(state, [](EngineScene& s) { s.world.Frame(kStep); });  // one fixed step
}

void BM_Box2DStep(benchmark::State& state) {
    RunEpisodes<RawScene>(state, [](RawScene& s) {
        // The solver gets the engine's own iteration counts, so the difference between the timings
        // isn't caused by a different amount of solving.
        s.world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    });
}

// UseManualTime makes the library use the time set in RunEpisodes; without it, building the scenes
// would count too. The function names are also the keys that main() looks up.
BENCHMARK(BM_EngineFrame)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DStep)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per frame for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> secondsPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Averages over repetitions and runs without iterations are left out; the latter would
            // divide by zero.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            std::string name = run.benchmark_name();
            // The library adds settings to the name after a slash, so the key is cut there; a name
            // without a slash is kept whole. With 1.5 s over 5 iterations, the value is 1.5 / 5 /
            // 250 = 0.0012 s per frame. A repeated run replaces the earlier value.
            secondsPerFrame[name.substr(0, name.find('/'))] =
                run.real_accumulated_time / static_cast<double>(run.iterations) / kFramesPerRun;
        }
    }
};

// Both scenes must play the same way for the comparison to hold: after one run, about as many bodies
// still move and they sit about as high.
void PrintSameness() {
    EngineScene engine;
    RawScene raw;
    for (int i = 0; i < kFramesPerRun; ++i) {
        engine.world.Frame(kStep);
        raw.world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
    int engineAwake = 0, rawAwake = 0;
    double engineHeight = 0, rawHeight = 0;
    for (Rigidbody2D* body : engine.world.FindObjectsOfType<Rigidbody2D>()) {
        engineAwake += body->IsAwake() ? 1 : 0;
        engineHeight += body->position().y;
    }
    for (b2Body* b = raw.world.GetBodyList(); b; b = b->GetNext()) {
        // The body list also holds the static ground, which has no Rigidbody2D on the engine's
        // side; skipping it leaves the same 300 bodies in both sums.
        if (b->GetType() != b2_dynamicBody) continue;
        rawAwake += b->IsAwake() ? 1 : 0;
        rawHeight += b->GetPosition().y;
    }
    std::printf("after %d frames: awake %d / %d, mean height %.3f / %.3f (engine / bare)\n", kFramesPerRun,
                engineAwake, rawAwake, engineHeight / kBodies, rawHeight / kBodies);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto frame = reporter.secondsPerFrame.find("BM_EngineFrame");
    auto step = reporter.secondsPerFrame.find("BM_Box2DStep");
    // A filter may have run just one of the two benchmarks, or neither; then there is nothing to
    // compare and the summary is left out.
    if (frame == reporter.secondsPerFrame.end() || step == reporter.secondsPerFrame.end()) return 0;
    // For example, a frame of 100 us around a bare step of 80 us gives a share of 0.2, printed as
    // 20 %.
    double share = (frame->second - step->second) / frame->second;
    std::printf("\n%d bodies on terrain, each with 2 components; one frame = one 0.02 s step\n", kBodies);
    std::printf("engine frame   %8.1f us\n", frame->second * 1e6);
    std::printf("bare Box2D step%8.1f us\n", step->second * 1e6);
    std::printf("engine share   %8.1f %% of the frame (goal: under 25 %%)\n", share * 100);
    PrintSameness();
    return 0;
}
