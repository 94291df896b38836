// Drawn frames of the first level at 1280x720, as a player meets them: with no weather pass, with
// each pass alone and with all five, and the time from the start of the process to the first drawn
// frame. Runs on the offscreen GL driver, first on every core, then again pinned to two cores
// (taskset -c 0,1: about the drawing power of a child's tablet), and prints each figure beside its
// target.
//
//   bench_level_frame                  both runs and the table
//   bench_level_frame --benchmark_...  the usual Google Benchmark options (this process only)
#include "OffscreenBench.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenPass.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
constexpr const char* kResultsVariable = "BONERALLY_BENCH_RESULTS";  // where a pinned child writes its figures

// The passes in the order the level's camera holds them; 0 is none, 6 all five.
const char* const kPassNames[] = {"none", "D2FogsPE", "D2FogsNoiseTexPE", "D2RainsPE", "D2RainsFastPE", "D2SnowsPE", "all"};

bool IsPass(engine::ScreenPass& p, int which) {
    switch (which) {
        case 1: return dynamic_cast<D2FogsPE*>(&p) != nullptr;
        case 2: return dynamic_cast<D2FogsNoiseTexPE*>(&p) != nullptr;
        case 3: return dynamic_cast<D2RainsPE*>(&p) && !dynamic_cast<D2RainsFastPE*>(&p);
        case 4: return dynamic_cast<D2RainsFastPE*>(&p) != nullptr;
        case 5: return dynamic_cast<D2SnowsPE*>(&p) != nullptr;
        case 6: return true;
        default: return false;
    }
}

Options LevelOptions() {
    Options o = bench::DrawnScene("Usa1");
    std::filesystem::create_directories(o.dataDir);
    const auto gas = std::filesystem::path(o.dataDir) / "gas.json";
    std::ofstream(gas) << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
    o.inputScript = gas.string();
    return o;
}

using bench::DrawnFrame;

void BM_DrawnFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Game game(LevelOptions());
    if (auto* camera = game.world().FindWithTag("MainCamera"))
        for (auto* pass : camera->GetComponents<engine::ScreenPass>()) pass->SetEnabled(IsPass(*pass, which));
    for (int i = 0; i < 60; ++i) DrawnFrame(game);  // the truck under way, every picture uploaded
    for (auto _ : state) DrawnFrame(game);
    state.SetLabel(kPassNames[which]);
}

// All five passes against none, frame by frame in turn in one game, so both meet the same load of a
// shared machine: the time is the weather's frame, the counters the plain frame's and the ratio.
void BM_WeatherAgainstPlain(benchmark::State& state) {
    Game game(LevelOptions());
    std::vector<engine::ScreenPass*> passes;
    if (auto* camera = game.world().FindWithTag("MainCamera")) passes = camera->GetComponents<engine::ScreenPass>();
    auto weather = [&](bool on) {
        for (auto* pass : passes) pass->SetEnabled(on);
    };
    for (int i = 0; i < 60; ++i) {
        weather(i % 2 == 0);
        DrawnFrame(game);  // under way, both kinds of frame drawn before
    }
    double all = 0, plain = 0;
    for (auto _ : state) {
        weather(true);
        auto start = std::chrono::steady_clock::now();
        DrawnFrame(game);
        auto middle = std::chrono::steady_clock::now();
        weather(false);
        DrawnFrame(game);
        auto end = std::chrono::steady_clock::now();
        all += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["plain_ms"] = plain / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = all / plain;
    state.SetLabel("all, against none");
}

// Measured once: the first iteration is the process's first game.
void BM_FirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        Game game(LevelOptions());
        DrawnFrame(game);
        auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
        state.counters["ms_from_process_start"] = std::chrono::duration<double, std::milli>(elapsed).count();
    }
}

// Keeps each figure (milliseconds) by name for the table, and writes them for a parent process.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> figures;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            if (auto it = run.counters.find("ms_from_process_start"); it != run.counters.end()) {
                figures["first"] = it->second.value;
                continue;
            }
            if (auto it = run.counters.find("ratio"); it != run.counters.end()) {
                figures["ratio"] = it->second.value;
                continue;
            }
            figures[run.report_label] = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1);
        }
    }
};

std::map<std::string, double> ReadFigures(const std::filesystem::path& file) {
    std::map<std::string, double> figures;
    std::ifstream in(file);
    std::string name;
    double value;
    while (in >> name >> value) figures[name] = value;
    return figures;
}

std::string Cell(const std::map<std::string, double>& f, const std::string& name, bool ratio) {
    auto it = f.find(name);
    if (it == f.end()) return "-";
    char text[64];
    if (ratio && f.count("none") && name != "none")
        std::snprintf(text, sizeof text, "%6.2f ms %5.2fx", it->second, it->second / f.at("none"));
    else
        std::snprintf(text, sizeof text, "%6.2f ms       ", it->second);
    return text;
}

void PrintTable(const std::map<std::string, double>& all, const std::map<std::string, double>& two) {
    std::printf("\nUsa1 at 1280x720, offscreen GL (Mesa llvmpipe here)   all cores            two cores            target\n");
    for (int i = 0; i < 7; ++i) {
        const std::string name = kPassNames[i];
        const char* target = i == 0 ? "<= 6 ms on two cores" : i == 6 ? "<= 1.6x a plain frame" : "";
        std::printf("drawn frame, %-40s %-20s %-20s %s\n", (i == 0 ? "no weather pass" : i == 6 ? "all five weather passes" : name.c_str()),
                    Cell(all, name, true).c_str(), Cell(two, name, true).c_str(), target);
    }
    auto ratio = [](const std::map<std::string, double>& f) {
        char text[32] = "-";
        if (f.count("ratio")) std::snprintf(text, sizeof text, "         %5.2fx", f.at("ratio"));
        return std::string(text);
    };
    std::printf("%-53s %-20s %-20s %s\n", "all five against none, frame by frame in turn", ratio(all).c_str(), ratio(two).c_str(),
                "<= 1.6x");
    std::printf("%-53s %-20s %-20s %s\n", "process start to first drawn frame", Cell(all, "first", false).c_str(),
                Cell(two, "first", false).c_str(), "<= 150 ms");
}

}  // namespace

BENCHMARK(BM_FirstDrawnFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrame)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeatherAgainstPlain)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool options = argc > 1;
    FigureReporter reporter;
    bench::RunOffscreen(argc, argv, &reporter);

    if (const char* results = std::getenv(kResultsVariable)) {
        std::ofstream out(results);
        for (const auto& [name, value] : reporter.figures) out << name << " " << value << "\n";
        return 0;
    }
    if (options) return 0;  // a run of some benchmarks only: no table
    // The same again, pinned to two cores, in a process of its own (its first frame is its own too).
    // BONERALLY_BENCH_CORES picks the two (0,1 unless told): on a shared machine, the idlest.
    const char* cores = std::getenv("BONERALLY_BENCH_CORES");
    const std::string pinned = cores && *cores ? cores : "0,1";
    const auto file = std::filesystem::temp_directory_path() / "bonerally-bench-two-cores.txt";
    std::filesystem::remove(file);
    std::printf("\nPinned to two cores (taskset -c %s):\n", pinned.c_str());
    std::fflush(stdout);
    const std::string command = std::string(kResultsVariable) + "='" + file.string() + "' taskset -c '" + pinned + "' '" +
                                std::filesystem::canonical("/proc/self/exe").string() + "'";
    if (std::system(command.c_str()) != 0) std::printf("(the pinned run failed)\n");
    PrintTable(reporter.figures, ReadFigures(file));
    return 0;
}
