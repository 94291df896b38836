// Many fingers at once: taps that all fall inside one frame, on the input state alone and through
// a whole headless run of the first level with a script of 80,000 taps in its first second.
// Each touch must cost the same however many came before it in the frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace {

void BM_TapsInOneFrame(benchmark::State& state) {
    const auto taps = state.range(0);
    engine::InputState input;
    for (auto _ : state) {
        input.BeginFrame();
        for (int64_t i = 0; i < taps; ++i) {
            input.FingerDown(i, {640, 400});
            input.FingerUp(i, {640, 400});
        }
        input.FinishFrame();
        benchmark::DoNotOptimize(input.touches().data());
        input.BeginFrame();  // the taps end here
        input.FinishFrame();
    }
    state.SetItemsProcessed(state.iterations() * taps);
}

std::filesystem::path TapScript(int taps) {
    auto file = std::filesystem::temp_directory_path() / ("bonerally-bench-taps-" + std::to_string(taps) + ".json");
    std::ofstream out(file);
    out << "[";
    for (int i = 0; i < taps; ++i) out << (i ? "," : "") << "{\"at\":" << static_cast<double>(i) / taps << ",\"tap\":\"point:640,400\"}";
    out << "]";
    return file;
}

// One second of play (60 frames) in which the script taps 80,000 times: the time of those frames.
void BM_EightyThousandTapsInOneSecondOfPlay(benchmark::State& state) {
    Options options;
    options.headless = true;
    options.scene = "Usa1";
    options.seed = 1;
    options.dataDir = (std::filesystem::temp_directory_path() / "bonerally-bench").string();
    options.inputScript = TapScript(80000).string();
    for (auto _ : state) {
        state.PauseTiming();
        Game game(options);
        state.ResumeTiming();
        for (int frame = 0; frame < 61; ++frame) game.Frame(Game::FixedFrameTime());
        if (!game.error().empty()) state.SkipWithError(game.error().c_str());
    }
    std::filesystem::remove(options.inputScript);
}

}  // namespace

BENCHMARK(BM_TapsInOneFrame)->RangeMultiplier(4)->Range(1250, 80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightyThousandTapsInOneSecondOfPlay)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
