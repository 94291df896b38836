// How long the longest level of the build takes to load: from the request to change scene to its
// first drawn frame, at 1280x720 on the offscreen GL driver; played again, after a level of another
// world (its world's pictures are read), and as the first level of the process (its shaders are made).
#include "OffscreenBench.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/SceneCatalog.h"
#include "level/TerrainProfile.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace {

// The level whose track is the longest.
std::string LongestLevel() {
    std::string longest;
    float most = 0;
    for (const LevelScene& level : ReadLevelScenes(BONERALLY_CONTENT_DIR)) {
        const auto layout = engine::ContentLoader::ReadJsonFile(level.file);
        const float length = BuildTerrainProfile(layout["terrain"], 0).endX;
        if (length > most) {
            most = length;
            longest = level.name;
        }
    }
    return longest;
}

// One load: the request, the frame at whose end the scene changes, and the level's first frame,
// drawn (reading a pixel waits for the drawing to finish).
double LoadMilliseconds(Game& game, const std::string& level) {
    const auto start = std::chrono::steady_clock::now();
    game.world().scenes().LoadScene(level);
    bench::DrawnFrame(game);  // the frame that asked; the load at its end
    bench::DrawnFrame(game);  // the level's first
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each load from a game that showed `from` first (one drawn frame), new for every iteration
// unless `again`: then the level is loaded over itself, its pictures kept.
void Load(benchmark::State& state, const std::string& from, bool again) {
    const std::string level = LongestLevel();
    std::unique_ptr<Game> game;
    for (auto _ : state) {
        if (!game || !again) {
            game.reset();
            game = std::make_unique<Game>(bench::DrawnScene(from));
            bench::DrawnFrame(*game);
            if (again) LoadMilliseconds(*game, level);
        }
        state.SetIterationTime(LoadMilliseconds(*game, level) / 1000);
    }
    state.SetLabel(level + " after " + (again ? "itself" : from));
}

// Played again (or after another level of its world): everything it draws is at hand.
void BM_LongestLevelLoadAgain(benchmark::State& state) { Load(state, "Usa1", true); }
// After a level of another world: the world's pictures are read and sent to the GPU.
void BM_LongestLevelLoadAfterAnotherWorld(benchmark::State& state) { Load(state, "Usa1", false); }
// The first level of the process, from the level grid: the shaders of a level are made too.
void BM_LongestLevelLoadFirstOfTheProcess(benchmark::State& state) { Load(state, "LevelSelect", false); }

}  // namespace

BENCHMARK(BM_LongestLevelLoadAgain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestLevelLoadAfterAnotherWorld)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestLevelLoadFirstOfTheProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
