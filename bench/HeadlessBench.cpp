// Headless play as the tests and tools meet it: the steady frame of Usa1 with the gas held (the
// truck under way, nothing drawn) beside the bare Box2D step of the same truck on the same ground
// (bench/BareTruck.h: what the frame would cost if it were its physics alone), and a whole headless
// run of 60 s of Usa1 as a process of its own (`bonerally --headless --scene Usa1 --seconds 60`,
// start and exit included). Each figure is printed beside its target.
//
//   bench_headless                  both, and the table
//   bench_headless --benchmark_...  the usual Google Benchmark options
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BareTruck.h"
#include "app/Game.h"
#include "driving/CarControllerNew.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kFramesPerRun = 1800;  // 30 s of driving: the hills, the ramp, the drop

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "bonerally-bench-headless";
        fs::create_directories(d);
        std::ofstream(d / "gas.json") << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
        return d;
    }();
    return dir;
}

std::unique_ptr<Game> Usa1() {
    Options o;
    o.headless = true;
    o.scene = "Usa1";
    o.seed = 1;
    o.dataDir = (Folder() / "data").string();
    o.inputScript = (Folder() / "gas.json").string();
    return std::make_unique<Game>(o);
}

// Usa1's ground as the level built it, and where its truck starts (the level's "start").
struct Usa1Ground {
    std::vector<b2Vec2> points;
    float friction = 0.4f;
    b2Vec2 start{0, 2.2f};
};

const Usa1Ground& Ground() {
    static const Usa1Ground ground = [] {
        Usa1Ground g;
        auto game = Usa1();
        auto* object = game->world().Find("Ground");
        auto* edge = object ? object->GetComponent<engine::EdgeCollider2D>() : nullptr;
        if (!edge) throw std::runtime_error("Usa1 has no Ground with an EdgeCollider2D");
        const auto at = object->transform().position();
        for (const engine::Vector2& p : edge->points()) g.points.emplace_back(at.x + p.x, at.y + p.y);
        g.friction = edge->friction();
        const auto level = bench::ReadJson(bench::kContent / "levels" / "Usa1.json");
        g.start = bench::Vec(level["start"]);
        return g;
    }();
    return ground;
}

// The time the frames spend writing files whole and renaming them into place while `on`: a level
// saves the coin count with every coin it credits (about one a second and a half of Usa1's road),
// which no instruction count shows. The program saves preferences on a thread of their own, so
// only what is written on the frames' thread counts.
struct SaveClock {
    bool on = false;
    double seconds = 0;
    std::thread::id frames = std::this_thread::get_id();
    std::chrono::steady_clock::time_point began;
    void Watch() {
        engine::SetFileWriteObserver([this](const std::filesystem::path&, std::string_view, bool done) {
            if (!on || std::this_thread::get_id() != frames) return;
            if (!done) began = std::chrono::steady_clock::now();
            else seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        });
    }
};

// The steady frame, and beside it in the same run the same truck on the same ground with nothing but
// Box2D (one step of 0.02 s, gas held): each second of play (60 frames) is followed by the same
// second of the bare truck (50 steps), so both meet the same load of a shared machine. The time is
// the frame's; the counters hold the bare step's, the ratio, and the frames' share spent saving.
// With argument 1 the coins are saved as the program saves them, beside the frames; with 0 in the
// frame that credits them, as the game did before.
void BM_SteadyHeadlessFrame(benchmark::State& state) {
    const bool beside = state.range(0) == 1;
    const Usa1Ground& g = Ground();
    double frames = 0, steps = 0;
    SaveClock saves;
    saves.Watch();
    for (auto _ : state) {
        auto game = Usa1();
        engine::PlayerPrefs::SaveInBackground(beside);
        bench::RawTrack bare(g.points, g.friction, g.start);
        for (int i = 0; i < 60; ++i) game->Frame(Game::FixedFrameTime());  // under way
        for (int i = 0; i < 50; ++i) bare.Step();
        double frameSeconds = 0, stepSeconds = 0;
        saves.on = true;
        for (int second = 0; second < kFramesPerRun / 60; ++second) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 60; ++i) game->Frame(Game::FixedFrameTime());
            auto middle = std::chrono::steady_clock::now();
            for (int i = 0; i < 50; ++i) bare.Step();
            auto end = std::chrono::steady_clock::now();
            frameSeconds += std::chrono::duration<double>(middle - start).count();
            stepSeconds += std::chrono::duration<double>(end - middle).count();
        }
        saves.on = false;
        frames += frameSeconds;
        steps += stepSeconds;
        state.SetIterationTime(frameSeconds / kFramesPerRun);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_step_us"] = steps / n / (kFramesPerRun * 50 / 60) * 1e6;
    state.counters["ratio"] = (frames / kFramesPerRun) / (steps / (kFramesPerRun * 50 / 60));
    state.counters["saving_us"] = saves.seconds / n / kFramesPerRun * 1e6;
    state.counters["ratio_unsaved"] = ((frames - saves.seconds) / kFramesPerRun) / (steps / (kFramesPerRun * 50 / 60));
    engine::SetFileWriteObserver(nullptr);
}

// The comparison holds only if both trucks drive the same road: after the run they should have
// come about as far.
void PrintSameness() {
    const Usa1Ground& g = Ground();
    bench::RawTrack bare(g.points, g.friction, g.start);
    auto game = Usa1();
    for (int i = 0; i < 60 + kFramesPerRun; ++i) game->Frame(Game::FixedFrameTime());
    for (int i = 0; i < (60 + kFramesPerRun) * 50 / 60; ++i) bare.Step();
    auto* truck = game->world().FindObjectOfType<CarControllerNew>();
    std::printf("after %.0f s of gas: truck at x = %.1f / %.1f (game / bare)\n", (60 + kFramesPerRun) / 60.0,
                truck ? truck->transform().position().x : 0.0f, bare.x());
}

// The program itself, as a test or a tool starts it.
void BM_HeadlessLevel60s(benchmark::State& state) {
    const std::string program = BONERALLY_PROGRAM;
    const std::string input = (Folder() / "gas.json").string(), data = (Folder() / "data60").string();
    std::vector<std::string> args{program, "--headless", "--scene", "Usa1", "--seconds", "60", "--input", input, "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double fastest = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run");
            break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = std::min(fastest, seconds);
        state.SetIterationTime(seconds);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["fastest_ms"] = fastest * 1e3;
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;  // mean per iteration
    struct Steady {
        double frame = 0, bareStep = 0, ratio = 0, saving = 0, ratioUnsaved = 0;
    };
    std::map<int, Steady> steady;  // by where the coins are saved: 1 beside the frames, 0 in them
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const std::string name = run.benchmark_name();
                const double mean = run.real_accumulated_time / static_cast<double>(run.iterations);
                seconds[name.substr(0, name.find('/'))] = mean;
                if (auto it = run.counters.find("ratio"); it != run.counters.end())
                    steady[name.find("Frame/1") != std::string::npos ? 1 : 0] = {mean, run.counters.at("bare_step_us").value, it->second.value,
                                                            run.counters.at("saving_us").value, run.counters.at("ratio_unsaved").value};
            }
    }
};

}  // namespace

BENCHMARK(BM_SteadyHeadlessFrame)->Arg(1)->Arg(0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessLevel60s)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetEcho(false);
    PrepareGameContent();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.steady.empty()) PrintSameness();
    auto& s = reporter.seconds;
    std::printf("\nUsa1 headless, gas held                        figure       target\n");
    if (reporter.steady.count(1)) {
        const auto& now = reporter.steady[1];
        std::printf("steady headless frame                        %8.2f us    (%.0fx real time at 60 fps)\n", now.frame * 1e6,
                    (1.0 / 60) / now.frame);
        std::printf("bare Box2D step of the same truck and ground %8.2f us    (in the same run, second by second)\n", now.bareStep);
        std::printf("the frame against the bare step              %8.2fx     <= 1.5x (coins saved beside the frames)\n", now.ratio);
        std::printf("  of the frame, writing files                %8.2f us\n", now.saving);
    }
    if (reporter.steady.count(0)) {
        const auto& before = reporter.steady[0];
        std::printf("  with the coins saved in the frame          %8.2fx     (%.2f us a frame writing them; less that, %.2fx)\n",
                    before.ratio, before.saving, before.ratioUnsaved);
    }
    if (s.count("BM_HeadlessLevel60s"))
        std::printf("60 s of the level, the whole process         %8.1f ms    <= 50 ms (%.0fx real time now)\n",
                    s["BM_HeadlessLevel60s"] * 1e3, 60.0 / s["BM_HeadlessLevel60s"]);
    return 0;
}
