// Pictures of a level as a player sees it after a few seconds of driving, with no weather pass, with
// each pass alone and with all five, and a pixel comparison of two folders of such pictures.
//
//   level_shots shoot DIR [--scene Usa1] [--seconds 4] [--size 1280x720]
//       writes DIR/<scene>_<W>x<H>_<pass>.png for pass = none, each pass's type, all
//   level_shots draw FRAMES [PASS] [SCENE]
//       draws that many frames of the level (Usa1 unless named; 1280x720, driving), with no pass or
//       one, or all: a fixed amount of drawing for counting instructions (perf stat, valgrind)
//   level_shots compare DIR_A DIR_B
//       for every picture in both: the largest and mean difference of a channel (0..255) and the
//       share of pixels that differ by more than 8; exit code 1 when any picture differs visibly
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenPass.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPasses[] = {"D2FogsPE", "D2FogsNoiseTexPE", "D2RainsPE", "D2RainsFastPE", "D2SnowsPE"};

// The pass's type as scene files name it.
std::string TypeName(engine::ScreenPass& pass) {
    if (dynamic_cast<D2FogsPE*>(&pass)) return "D2FogsPE";
    if (dynamic_cast<D2FogsNoiseTexPE*>(&pass)) return "D2FogsNoiseTexPE";
    if (dynamic_cast<D2RainsFastPE*>(&pass)) return "D2RainsFastPE";
    if (dynamic_cast<D2RainsPE*>(&pass)) return "D2RainsPE";
    if (dynamic_cast<D2SnowsPE*>(&pass)) return "D2SnowsPE";
    return "";
}

int Shoot(const fs::path& dir, const std::string& scene, double seconds, int width, int height) {
    fs::create_directories(dir);
    const fs::path data = fs::temp_directory_path() / "level-shots-data";
    const fs::path script = fs::temp_directory_path() / "level-shots-gas.json";
    std::ofstream(script) << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
    std::vector<std::string> which{"none"};
    for (const char* p : kPasses) which.emplace_back(p);
    which.emplace_back("all");
    for (const std::string& pass : which) {
        const std::string name = scene + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" + pass + ".png";
        fs::remove_all(data);
        Options o;
        o.headless = true;
        o.scene = scene;
        o.width = width;
        o.height = height;
        o.seed = 1;
        o.dataDir = data.string();
        o.inputScript = script.string();
        o.screenshot = (dir / name).string();
        Game game(o);
        if (auto* camera = game.world().FindWithTag("MainCamera"))
            for (auto* p : camera->GetComponents<engine::ScreenPass>()) p->SetEnabled(pass == "all" || TypeName(*p) == pass);
        // The last frames are drawn as a player's are, one after the other: the picture is the
        // one drawn in steady play, not a first frame drawn alone.
        const long frames = static_cast<long>(seconds / Game::FixedFrameTime() + 0.5);
        for (long f = 0; f < frames; ++f) {
            if (f + 3 >= frames) game.renderer().DrawNextFrame();
            game.Frame(Game::FixedFrameTime());
        }
        if (!game.Screenshot(o.screenshot)) return 1;
        std::printf("%s\n", o.screenshot.c_str());
    }
    return 0;
}

int Draw(long frames, const std::string& pass, const std::string& scene) {
    const fs::path data = fs::temp_directory_path() / "level-shots-data";
    const fs::path script = fs::temp_directory_path() / "level-shots-gas.json";
    std::ofstream(script) << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
    fs::remove_all(data);
    Options o;
    o.headless = true;
    o.scene = scene;
    o.seed = 1;
    o.dataDir = data.string();
    o.inputScript = script.string();
    o.screenshot = (fs::temp_directory_path() / "level-shots-unused.png").string();
    Game game(o);
    if (auto* camera = game.world().FindWithTag("MainCamera"))
        for (auto* p : camera->GetComponents<engine::ScreenPass>()) p->SetEnabled(pass == "all" || TypeName(*p) == pass);
    for (long f = 0; f < frames; ++f) {
        game.renderer().DrawNextFrame();
        game.Frame(Game::FixedFrameTime());
        game.renderer().ReadPixel(0, 0);  // waits for the frame, as a swap would: the GPU may not skip it
    }
    const engine::FrameStats& stats = game.renderer().stats();
    std::printf("last frame: %d draw calls, %d sprites, %d passes (%d passed through) in %d full-screen draws, %d clears\n",
                stats.drawCalls, stats.sprites, stats.passes, stats.passesThrough, stats.passDraws, stats.clears);
    for (const std::string& line : engine::Log::Lines()) std::printf("log: %s\n", line.c_str());
    return game.renderer().ReadPixel(0, 0).a > 0 ? 0 : 1;
}

int Compare(const fs::path& a, const fs::path& b) {
    int visible = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        if (entry.path().extension() != ".png" || !fs::exists(b / entry.path().filename())) continue;
        engine::Picture pa, pb;
        std::string error;
        if (!engine::ReadPicture(entry.path(), pa, error) || !engine::ReadPicture(b / entry.path().filename(), pb, error)) {
            std::printf("%s: %s\n", entry.path().filename().c_str(), error.c_str());
            return 2;
        }
        if (pa.width != pb.width || pa.height != pb.height) {
            std::printf("%s: sizes differ\n", entry.path().filename().c_str());
            ++visible;
            continue;
        }
        int largest = 0;
        double sum = 0;
        size_t over = 0;
        for (size_t i = 0; i < pa.rgba.size(); i += 4) {
            int pixel = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int(pa.rgba[i + c]) - int(pb.rgba[i + c]));
                pixel = std::max(pixel, d);
                sum += d;
            }
            largest = std::max(largest, pixel);
            if (pixel > 8) ++over;
        }
        const double pixels = static_cast<double>(pa.rgba.size() / 4);
        const double share = 100.0 * static_cast<double>(over) / pixels;
        std::printf("%-44s largest %3d  mean %6.3f  over 8: %6.3f %%\n", entry.path().filename().c_str(), largest,
                    sum / (pixels * 3), share);
        if (share > 0.5) ++visible;
    }
    return visible > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::Log::SetEcho(false);
    if (args.size() == 3 && args[0] == "compare") return Compare(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "draw") {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        return Draw(std::stol(args[1]), args.size() > 2 ? args[2] : "none", args.size() > 3 ? args[3] : "Usa1");
    }
    if (args.size() >= 2 && args[0] == "shoot") {
        std::string scene = "Usa1";
        double seconds = 4;
        int width = 1280, height = 720;
        for (size_t i = 2; i + 1 < args.size(); i += 2) {
            if (args[i] == "--scene") scene = args[i + 1];
            else if (args[i] == "--seconds") seconds = std::stod(args[i + 1]);
            else if (args[i] == "--size") std::sscanf(args[i + 1].c_str(), "%dx%d", &width, &height);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        return Shoot(args[1], scene, seconds, width, height);
    }
    std::fprintf(stderr, "usage: level_shots shoot DIR [--scene S] [--seconds S] [--size WxH]\n"
                         "       level_shots draw FRAMES [PASS|none|all] [SCENE]\n"
                         "       level_shots compare DIR_A DIR_B\n");
    return 2;
}
