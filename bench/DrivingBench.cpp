// The test track with its truck driving full gas: one physics step of the engine (the truck's
// controller, the Box2D step, transform sync, the sensors' contact callbacks) and one frame of the
// whole game as the program runs it headless, beside the bare Box2D step of the same bodies built
// by hand from the same track and template files.
//
//   bench_driving                  prints the three timings and the ratios
//   bench_driving --benchmark_...  the usual Google Benchmark options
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

#include "BareTruck.h"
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

using bench::kContent;
using bench::kStep;
using bench::ReadJson;
constexpr int kStepsPerRun = 500;   // 10 s of driving: the flat, the hills and on toward the ramp
constexpr int kFramesPerRun = 600;  // the same 10 s at 60 frames a second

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

// The test track's ground and start, read from its scene, under the bare truck.
struct RawTrack : bench::RawTrack {
    RawTrack() : RawTrack(ReadJson(kContent / "scenes" / "TestTrack.json")) {}
    explicit RawTrack(const json& scene) : bench::RawTrack(Ground(scene), Friction(scene), Start(scene)) {}

    static const json& Object(const json& scene, const std::string& name) {
        for (const json& object : scene["objects"])
            if (object.value("name", "") == name) return object;
        throw std::runtime_error("no " + name + " in the test track");
    }
    static std::vector<b2Vec2> Ground(const json& scene) {
        std::vector<b2Vec2> points;
        for (const json& p : bench::ComponentOf(Object(scene, "Ground"), "EdgeCollider2D")["points"]) points.push_back(bench::Vec(p));
        return points;
    }
    static float Friction(const json& scene) {
        return bench::ComponentOf(Object(scene, "Ground"), "EdgeCollider2D").value("friction", 0.4f);
    }
    static b2Vec2 Start(const json& scene) { return bench::Vec(Object(scene, "Start")["position"]); }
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
