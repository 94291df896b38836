// A drawn frame of the first level at 1280x720 during the celebration (twenty coin icons in flight,
// the fireworks and the balloons) against a plain frame of the same level. The goal: the
// celebration costs at most 1.5 times a plain frame. Runs on the offscreen GL driver.
#include "OffscreenBench.h"

#include <chrono>

#include "app/Game.h"
#include "level/BoneManager.h"
#include "level/LevelEnd.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace {
using namespace engine;

constexpr int kIcons = 20;

// The finish's fireworks going off and its balloons floating up, as the celebration has them.
void Celebrate(Game& game) {
    World& world = game.world();
    auto* finish = world.FindObjectOfType<LevelEnd>();
    finish->fireworks->SetActive(true);
    // The fireworks burst over the finish: show them where the camera looks.
    finish->fireworks->transform().SetPosition(world.FindWithTag("Player")->transform().position());
    GameObject* balloons = finish->baloons.get();
    world.Instantiate(*balloons, &world.FindObjectOfType<Canvas>()->transform());
    balloons->transform().SetPosition({0, 0, 0});
    balloons->SetActive(true);
}

// Tops the icons in flight up to twenty.
void KeepIconsFlying(World& world, BoneManager& bones) {
    int flying = 0;
    for (const auto& o : world.objects()) flying += o->name() == "Coin1UI" || o->name() == "Coin2UI" || o->name() == "Coin10UI";
    static const char* kinds[] = {"Coin1", "Coin2", "Coin10"};
    for (int i = flying; i < kIcons; ++i) bones.BoneCollected(kinds[i % 3]);
}

double FrameMilliseconds(Game& game) {
    auto start = std::chrono::steady_clock::now();
    game.Frame(Game::FixedFrameTime());
    // Reading a pixel waits for the drawing to finish, so the time counts all of it.
    benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void DrawnFrame(benchmark::State& state, bool celebrating) {
    Game game(bench::DrawnScene("Usa1"));
    for (int i = 0; i < 30; ++i) game.Frame(Game::FixedFrameTime());  // settle the truck and the caches
    auto* bones = game.world().FindObjectOfType<BoneManager>();
    if (celebrating) {
        Celebrate(game);
        KeepIconsFlying(game.world(), *bones);
        for (int i = 0; i < 30; ++i) game.Frame(Game::FixedFrameTime());  // the balloons rise into view
    }
    for (auto _ : state) {
        if (celebrating) {
            state.PauseTiming();
            KeepIconsFlying(game.world(), *bones);
            state.ResumeTiming();
        }
        game.Frame(Game::FixedFrameTime());
        benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
    }
    state.SetLabel(celebrating ? "20 icons, fireworks, balloons" : "plain");
}

void BM_Usa1PlainFrame(benchmark::State& state) { DrawnFrame(state, false); }
void BM_Usa1CelebrationFrame(benchmark::State& state) { DrawnFrame(state, true); }

// Both in one game, plain frames and then celebration frames; the ratio is the goal's figure.
void BM_CelebrationAgainstPlain(benchmark::State& state) {
    for (auto _ : state) {
        Game game(bench::DrawnScene("Usa1"));
        for (int i = 0; i < 30; ++i) game.Frame(Game::FixedFrameTime());
        constexpr int kFrames = 240;
        double plain = 0, celebration = 0;
        for (int i = 0; i < kFrames; ++i) plain += FrameMilliseconds(game);
        auto* bones = game.world().FindObjectOfType<BoneManager>();
        Celebrate(game);
        for (int i = 0; i < 30; ++i) game.Frame(Game::FixedFrameTime());
        for (int i = 0; i < kFrames; ++i) {
            KeepIconsFlying(game.world(), *bones);
            celebration += FrameMilliseconds(game);
        }
        state.counters["plain_ms"] = plain / kFrames;
        state.counters["celebration_ms"] = celebration / kFrames;
        state.counters["ratio"] = celebration / plain;  // the goal: at most 1.5
    }
}
}  // namespace

// Kept short, so the balloons are still on the screen.
BENCHMARK(BM_Usa1PlainFrame)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Usa1CelebrationFrame)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CelebrationAgainstPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
