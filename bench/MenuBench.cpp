// The menus drawn at 1280x720 on the offscreen GL driver: a change of menu scene, from the request
// to the first drawn frame of the new scene (the frame that asks, the load at its end, the new
// scene's first frame), going round the four menus; and a page change of the truck picker (the
// go-to, the new card built from its template, the old one destroyed, unused pictures released,
// and the frame drawn with the new truck). Each should be far under the 16.7 ms of a frame at 60 fps.
#include "OffscreenBench.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PagedScroller.h"

namespace {

// The drawn scene, on a data folder of its own past the first two days, so the pickers have all
// their pages.
Options MenuOptions(const std::string& scene) {
    Options o = bench::DrawnScene(scene);
    auto data = std::filesystem::temp_directory_path() / "bonerally-bench-menus";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"DateInitialized": "1/1/2020 1:00:00 AM"})";
    o.dataDir = data.string();
    return o;
}

using bench::DrawnFrame;

void BM_MenuSceneChange(benchmark::State& state) {
    Game game(MenuOptions("MainMenu"));
    const char* menus[] = {"CarSelect", "ThemeSelect", "LevelSelect", "MainMenu"};
    for (int round = 0; round < 2; ++round)  // every picture, font and sound loaded once
        for (const char* scene : menus) {
            game.world().scenes().LoadScene(scene);
            for (int i = 0; i < 5; ++i) DrawnFrame(game);
        }
    size_t next = 0;
    for (auto _ : state) {
        game.world().scenes().LoadScene(menus[next]);
        DrawnFrame(game);  // the frame that asked; the load at its end
        DrawnFrame(game);  // the new scene's first
        next = (next + 1) % 4;
        state.PauseTiming();
        DrawnFrame(game);
        state.ResumeTiming();
    }
}

void BM_TruckPageChange(benchmark::State& state) {
    Game game(MenuOptions("CarSelect"));
    for (int i = 0; i < 10; ++i) DrawnFrame(game);
    auto& scroller = *game.world().FindObjectOfType<engine::PagedScroller>();
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 9;  // the trucks
        scroller.GoToPageImmediately(page);
        DrawnFrame(game);
    }
}

}  // namespace

BENCHMARK(BM_MenuSceneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TruckPageChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
