// A drawn frame of the first level at 1280x720, with all five weather passes on beside none, and
// the time from the start of the process to the first drawn frame. Runs on the offscreen GL driver.
#include "OffscreenBench.h"

#include <chrono>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenPass.h"

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();

void SetPasses(Game& game, bool on) {
    for (auto* pass : game.world().FindObjectsOfType<engine::ScreenPass>()) pass->SetEnabled(on);
    // FindObjectsOfType skips disabled components, so reach the disabled ones through the camera.
    if (auto* camera = game.world().FindWithTag("MainCamera"))
        for (auto* pass : camera->GetComponents<engine::ScreenPass>()) pass->SetEnabled(on);
}

void DrawnFrame(benchmark::State& state, bool passes) {
    Game game(bench::DrawnScene("Usa1"));
    SetPasses(game, passes);
    for (int i = 0; i < 30; ++i) game.Frame(Game::FixedFrameTime());  // settle the truck and the caches
    for (auto _ : state) {
        game.Frame(Game::FixedFrameTime());
        // Reading a pixel waits for the drawing to finish, so the time counts all of it.
        benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
    }
    state.SetLabel(passes ? "five weather passes" : "no passes");
}

void BM_Usa1FrameNoPasses(benchmark::State& state) { DrawnFrame(state, false); }
void BM_Usa1FrameFivePasses(benchmark::State& state) { DrawnFrame(state, true); }

// Measured once: the first iteration is the process's first game.
void BM_ProcessStartToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        Game game(bench::DrawnScene("Usa1"));
        game.Frame(Game::FixedFrameTime());
        benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
        auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
        state.counters["ms_to_first_frame"] = std::chrono::duration<double, std::milli>(elapsed).count();
    }
}
}  // namespace

BENCHMARK(BM_ProcessStartToFirstDrawnFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Usa1FrameNoPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Usa1FrameFivePasses)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
