#pragma once
// What the benchmarks of drawn frames share: a headless game of a scene that draws with GL at
// 1280x720 on the offscreen driver, and a main that sets that driver up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Log.h"

namespace bench_support {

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

inline int OffscreenBenchmarkMain(int argc, char** argv) {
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

}  // namespace bench_support
