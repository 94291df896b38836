#pragma once
// What the benchmarks that draw share: the offscreen GL driver and silent sound set up before
// anything opens, and a frame that is drawn and waited for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace bench {

// A headless game of `scene` that draws with GL at 1280x720 on the offscreen driver.
inline Options DrawnScene(const std::string& scene) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.width = 1280;
    o.height = 720;
    o.screenshot = "asks-for-pictures.png";  // headless runs draw with GL only when a picture is wanted
    o.dataDir = (std::filesystem::temp_directory_path() / "bonerally-bench").string();
    o.seed = 1;
    return o;
}

// One frame of fixed length, drawn, and waited for: reading a pixel finishes the drawing.
inline void DrawnFrame(Game& game) {
    game.renderer().DrawNextFrame();  // a headless game draws only the frames a picture is taken of
    game.Frame(Game::FixedFrameTime());
    benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
}

// The body of main(); `reporter`: where the results go besides the console (none: the console).
inline int RunOffscreen(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        auto dir = std::filesystem::temp_directory_path() / "bonerally-bench-xdg";
        std::filesystem::create_directories(dir);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
