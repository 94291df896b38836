// The test track with its truck driving full gas: one physics step of the engine (the truck's
// controller, the Box2D step, transform sync, the sensors' contact callbacks) and one frame of the
// whole game as the program runs it headless, beside the bare Box2D step of the same bodies built
// by hand from the same track and template files.
//
//   bench_driving                  prints the three timings and the ratios
//   bench_driving --benchmark_...  the usual Google Benchmark options
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "driving/CarControllerNew.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;
using nlohmann::json;

constexpr float kStep = Time::kFixedStep;
constexpr int kStepsPerRun = 500;   // 10 s of driving: the flat, the hills and on toward the ramp
constexpr int kFramesPerRun = 600;  // the same 10 s at 60 frames a second
const std::filesystem::path kContent = BONERALLY_CONTENT_DIR;

json ReadJson(const std::filesystem::path& file) { return ContentLoader::ReadJsonFile(file); }

// The test track's scene, as the program loads it, on a world with physics and input only.
struct EngineTrack {
    World world;
    ScriptedInput noInput{std::vector<InputStep>{}};
    InputSystem input{noInput};
    PhysicsWorld physics{world};
    CarControllerNew* truck = nullptr;

    EngineTrack() {
        world.AddSystem(input);
        {
            World::Batch batch(world);
            ContentLoader::BuildScene(world, kContent / "scenes" / "TestTrack.json");
        }
        world.Frame(kStep);
        truck = world.FindObjectOfType<CarControllerNew>();
        truck->Acceleration();  // the pedal stays pressed: the template's controls are on screen
    }
    float x() const { return truck->transform().position().x; }
};

// The whole game on the test track, headless, as `bonerally --headless --scene TestTrack` runs it.
struct GameTrack {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bench_driving_data";
    std::unique_ptr<Game> game;
    CarControllerNew* truck = nullptr;

    GameTrack() {
        Options o;
        o.headless = true;
        o.scene = "TestTrack";
        o.truck = 1;
        o.seed = 1;
        o.dataDir = data.string();
        game = std::make_unique<Game>(o);
        game->Frame(Game::FixedFrameTime());
        truck = game->world().FindObjectOfType<CarControllerNew>();
        truck->Acceleration();
    }
    float x() const { return truck->transform().position().x; }
};

b2Vec2 Vec(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

const json& ComponentOf(const json& object, const std::string& type, int index = 0) {
    for (const json& c : object["components"])
        if (c["type"] == type && index-- == 0) return c;
    throw std::runtime_error("no " + type + " on " + object.value("name", "?"));
}

// The same bodies on Box2D itself: the track's ground as a chain, the first truck's chassis polygon
// with its two sensors, two circle wheels on spring wheel joints; masses, friction and springs from
// the template. Gas is given the way the controller gives it, so the truck travels the same road.
struct RawTrack {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* chassis = nullptr;
    b2Body* wheels[2] = {};
    float acceleration = 0.1f, maxAcceleration = 1, maxSpeed = 5;

    RawTrack() {
        const json scene = ReadJson(kContent / "scenes" / "TestTrack.json");
        b2Vec2 start{0, 0};
        for (const json& object : scene["objects"]) {
            if (object.value("name", "") == "Ground") BuildGround(ComponentOf(object, "EdgeCollider2D"));
            if (object.value("name", "") == "Start") start = Vec(object["position"]);
        }
        // The base truck holds the first truck's own values.
        BuildTruck(ReadJson(kContent / "templates" / "MonsterTrucks" / "MonsterTruckBase.json"), start);
    }

    void BuildGround(const json& edge) {
        std::vector<b2Vec2> points;
        for (const json& p : edge["points"]) points.push_back(Vec(p));
        std::reverse(points.begin(), points.end());  // Box2D's chains are solid on their right
        b2BodyDef def;
        b2Body* ground = world.CreateBody(&def);
        b2ChainShape chain;
        chain.CreateChain(points.data(), static_cast<int32>(points.size()), 2.0f * points[0] - points[1],
                          2.0f * points.back() - points[points.size() - 2]);
        b2FixtureDef fixture;
        fixture.shape = &chain;
        fixture.friction = edge.value("friction", 0.4f);
        ground->CreateFixture(&fixture);
    }

    static void SetMass(b2Body* body, float mass, b2Vec2 centre) {
        b2MassData shape;
        body->GetMassData(&shape);  // density 1: the shapes' own spread
        b2MassData md;
        md.mass = mass;
        md.center = centre;
        md.I = (shape.I - shape.mass * b2Dot(shape.center, shape.center)) * (mass / shape.mass) + mass * b2Dot(centre, centre);
        body->SetMassData(&md);
    }

    void BuildTruck(const json& truck, b2Vec2 at) {
        const json& body = truck["children"][0];
        const float scale = body["scale"][0].get<float>();
        const json& controller = ComponentOf(body, "CarControllerNew");
        acceleration = controller["accelerationSpeed"].get<float>();
        maxAcceleration = controller["maxAccelerationSpeed"].get<float>();
        maxSpeed = controller["maxSpeed"].get<float>();

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.angularDamping = ComponentOf(body, "Rigidbody2D")["angularDrag"].get<float>();
        chassis = world.CreateBody(&def);
        std::vector<b2Vec2> outline;
        for (const json& p : ComponentOf(body, "PolygonCollider2D")["points"]) outline.push_back(scale * Vec(p));
        b2PolygonShape hull;
        hull.Set(outline.data(), static_cast<int32>(outline.size()));
        b2FixtureDef solid;
        solid.shape = &hull;
        solid.density = 1;
        solid.friction = ComponentOf(body, "PolygonCollider2D")["friction"].get<float>();
        chassis->CreateFixture(&solid);
        for (const json& child : body["children"]) {
            if (!child.contains("components")) continue;
            const json& box = ComponentOf(child, "BoxCollider2D");
            b2Vec2 centre = child.contains("position") ? scale * Vec(child["position"]) : b2Vec2(0, 0);
            if (box.contains("offset")) centre += scale * Vec(box["offset"]);
            b2PolygonShape sensorShape;
            sensorShape.SetAsBox(scale * box["size"][0].get<float>() / 2, scale * box["size"][1].get<float>() / 2, centre, 0);
            b2FixtureDef sensor;
            sensor.shape = &sensorShape;
            sensor.isSensor = true;
            sensor.density = 0;
            chassis->CreateFixture(&sensor);
        }
        const json& marker = body["children"][0];
        SetMass(chassis, ComponentOf(body, "Rigidbody2D")["mass"].get<float>(), Vec(marker["position"]));

        for (int i = 0; i < 2; ++i) {
            const json& wheel = truck["children"][1 + i];  // back, then front
            const json& rigid = ComponentOf(wheel, "Rigidbody2D");
            const json& circle = ComponentOf(wheel, "CircleCollider2D");
            b2BodyDef wdef;
            wdef.type = b2_dynamicBody;
            wdef.position = at + Vec(wheel["position"]);
            wdef.gravityScale = rigid["gravityScale"].get<float>();
            wdef.angularDamping = rigid["angularDrag"].get<float>();
            wheels[i] = world.CreateBody(&wdef);
            b2CircleShape shape;
            shape.m_radius = circle["radius"].get<float>() * wheel["scale"][0].get<float>();
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.friction = circle["friction"].get<float>();
            fixture.restitution = circle["bounciness"].get<float>();
            wheels[i]->CreateFixture(&fixture);
            SetMass(wheels[i], rigid["mass"].get<float>(), b2Vec2(0, 0));

            const json& joint = ComponentOf(body, "WheelJoint2D", i);
            b2WheelJointDef jdef;
            jdef.Initialize(chassis, wheels[i], wheels[i]->GetPosition(), b2Vec2(0, 1));
            jdef.enableMotor = false;
            b2LinearStiffness(jdef.stiffness, jdef.damping, joint["suspension"]["frequency"].get<float>(),
                              joint["suspension"]["dampingRatio"].get<float>(), chassis, wheels[i]);
            world.CreateJoint(&jdef);
        }
    }

    void Step() {
        acceleration += (maxAcceleration - acceleration) * kStep;
        const b2Vec2 v = chassis->GetLinearVelocity();
        const float limit = 2000.0f * b2_pi / 180.0f;
        bool spinning = std::fabs(wheels[0]->GetAngularVelocity()) >= limit || std::fabs(wheels[1]->GetAngularVelocity()) >= limit;
        if (v.x + std::fabs(v.y) < maxSpeed && !spinning)
            for (b2Body* wheel : wheels) wheel->ApplyAngularImpulse(-acceleration, true);
        world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
    float x() const { return chassis->GetPosition().x; }
};

template <class Track, class StepFn>
void RunEpisodes(benchmark::State& state, int frames, StepFn step) {
    for (auto _ : state) {
        auto track = std::make_unique<Track>();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) step(*track);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_EngineStep(benchmark::State& state) {
    RunEpisodes<EngineTrack>(state, kStepsPerRun, [](EngineTrack& t) { t.world.Frame(kStep); });  // one fixed step
}

void BM_GameFrame(benchmark::State& state) {
    RunEpisodes<GameTrack>(state, kFramesPerRun, [](GameTrack& t) { t.game->Frame(Game::FixedFrameTime()); });
}

void BM_Box2DStep(benchmark::State& state) {
    RunEpisodes<RawTrack>(state, kStepsPerRun, [](RawTrack& t) { t.Step(); });
}

BENCHMARK(BM_EngineStep)->UseManualTime()->MinTime(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->UseManualTime()->MinTime(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->UseManualTime()->MinTime(1)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per step or frame for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> secondsEach;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            const int each = name == "BM_GameFrame" ? kFramesPerRun : kStepsPerRun;
            secondsEach[name] = run.real_accumulated_time / static_cast<double>(run.iterations) / each;
        }
    }
};

// The comparison holds only if both trucks drive the same road: after one run they should have
// come about as far.
void PrintSameness() {
    EngineTrack engine;
    RawTrack raw;
    for (int i = 0; i < kStepsPerRun; ++i) {
        engine.world.Frame(kStep);
        raw.Step();
    }
    std::printf("after %.0f s of gas: truck at x = %.1f / %.1f (engine / bare)\n", kStepsPerRun * kStep, engine.x(), raw.x());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Log::SetEcho(false);
    PrepareGameContent();  // the scene's component types, templates and sounds, as the program has them

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& t = reporter.secondsEach;
    if (!t.count("BM_EngineStep") || !t.count("BM_GameFrame") || !t.count("BM_Box2DStep")) return 0;
    const double step = t["BM_EngineStep"], frame = t["BM_GameFrame"], bare = t["BM_Box2DStep"];
    std::printf("\nTestTrack, MonsterTruck1 on full gas; a physics step is 0.02 s, a frame 1/60 s\n");
    std::printf("engine physics step %8.2f us  %5.2f x the bare step\n", step * 1e6, step / bare);
    std::printf("game frame          %8.2f us  %5.2f x the bare step\n", frame * 1e6, frame / bare);
    std::printf("bare Box2D step     %8.2f us\n", bare * 1e6);
    PrintSameness();
    return 0;
}
