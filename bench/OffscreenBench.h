#pragma once
// What the benchmarks that draw share: the offscreen GL driver and silent sound set up before
// anything opens, their runs, and a frame that is drawn and waited for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace bench {

// A headless run of `scene` that draws at 1280x720 (headless runs draw with GL only when a
// picture is wanted), its data in the temporary folder of that name.
inline Options DrawnRun(const std::string& scene, const std::string& dataFolder) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.width = 1280;
    o.height = 720;
    o.screenshot = "asks-for-pictures.png";
    o.dataDir = (std::filesystem::temp_directory_path() / dataFolder).string();
    o.seed = 1;
    return o;
}

// One frame of fixed length, drawn, and waited for: reading a pixel finishes the drawing.
inline void DrawnFrame(Game& game) {
    game.Frame(Game::FixedFrameTime());
    benchmark::DoNotOptimize(game.renderer().ReadPixel(0, 0));
}

// The body of main().
inline int RunOffscreen(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        auto dir = std::filesystem::temp_directory_path() / "bonerally-bench-xdg";
        std::filesystem::create_directories(dir);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
