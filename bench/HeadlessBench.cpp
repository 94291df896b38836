// Headless play as the tests and tools meet it: the steady frame of Usa1 with the gas held (the
// truck under way, nothing drawn), and a whole headless run of 60 s of Usa1 as a process of its own
// (`bonerally --headless --scene Usa1 --seconds 60`, start and exit included). Each figure is
// printed beside its target.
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
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"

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

void BM_SteadyHeadlessFrame(benchmark::State& state) {
    for (auto _ : state) {
        Options o;
        o.headless = true;
        o.scene = "Usa1";
        o.seed = 1;
        o.dataDir = (Folder() / "data").string();
        o.inputScript = (Folder() / "gas.json").string();
        auto game = std::make_unique<Game>(o);
        for (int i = 0; i < 60; ++i) game->Frame(Game::FixedFrameTime());  // under way
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRun; ++i) game->Frame(Game::FixedFrameTime());
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kFramesPerRun);
    }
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
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }
};

}  // namespace

BENCHMARK(BM_SteadyHeadlessFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessLevel60s)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetEcho(false);
    PrepareGameContent();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& s = reporter.seconds;
    std::printf("\nUsa1 headless, gas held                        figure       target\n");
    if (s.count("BM_SteadyHeadlessFrame"))
        std::printf("steady headless frame                        %8.2f us    <= 8 us (2000x real time at 60 fps: %.0fx now)\n",
                    s["BM_SteadyHeadlessFrame"] * 1e6, (1.0 / 60) / s["BM_SteadyHeadlessFrame"]);
    if (s.count("BM_HeadlessLevel60s"))
        std::printf("60 s of the level, the whole process         %8.1f ms    <= 50 ms (%.0fx real time now)\n",
                    s["BM_HeadlessLevel60s"] * 1e3, 60.0 / s["BM_HeadlessLevel60s"]);
    return 0;
}
