#pragma once
// What the benchmarks that draw share: their runs, and their main (the offscreen GL driver, no
// sound card, a quiet log).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Log.h"

// A headless run of `scene` that draws at 1280x720 (headless runs draw with GL only when a
// picture is wanted), its data in a temporary folder of that name.
inline Options DrawnRunOptions(const std::string& scene, const std::string& dataFolder) {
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

inline int RunOffscreenBenchmarks(int argc, char** argv) {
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
