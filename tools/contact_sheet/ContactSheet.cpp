// Writes one PNG with two pictures of every level of the build, side by side so a person sees them
// all at once: each world a row, each level a column, the level's start above its middle (halfway
// to the finish). Each
// picture is drawn at 1280x720 and scaled down. The plain child (ChildPlayer) drives the truck,
// so the pictures show what a child sees; drawing is left out on the way to the middle.
//
//   contact_sheet OUTPUT.png [--levels Desert1,Desert2,...] [--pictures FOLDER]
//
// --pictures also keeps each picture at full size in FOLDER (Desert1-start.png, Desert1-middle.png).
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildPlayer.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/SceneCatalog.h"
#include "level/LevelEnd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kShrink = 5;             // each picture is 256 x 144 on the sheet
constexpr int kGap = 6;                // pixels between pictures
constexpr double kStartSeconds = 2.0;  // the start picture: the truck just off, the camera settled
constexpr double kMostSeconds = 240;   // a truck that does not reach the middle by then is shown where it is
constexpr int kSettleFrames = 3;       // frames drawn before a picture (the passes need one before)

struct Shot {
    Picture start, middle;
    std::string note;  // what kept the truck from the middle, if anything
};

Picture Shrunk(Renderer& renderer) {
    std::vector<uint8_t> rows;
    Picture out;
    out.width = kWidth / kShrink;
    out.height = kHeight / kShrink;
    out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 0);
    if (!renderer.ReadPixels(0, 0, kWidth, kHeight, rows)) return out;
    // A box average of each kShrink x kShrink block; GL rows come bottom first.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx) {
                        const int sy = kHeight - 1 - (y * kShrink + dy);
                        sum += rows[static_cast<size_t>((sy * kWidth + x * kShrink + dx) * 4 + c)];
                    }
                out.rgba[static_cast<size_t>((y * out.width + x) * 4 + c)] = static_cast<uint8_t>(sum / (kShrink * kShrink));
            }
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

// Plays frames until `done` holds (or the time is up), drawing only the last few.
void PlayUntil(Game& game, const std::function<bool()>& done, double most) {
    Renderer& renderer = game.renderer();
    game.world().RemoveSystem(renderer);
    while (!done() && Time::time() < most && game.Frame(Game::FixedFrameTime())) {
    }
    game.world().AddSystem(renderer);
    for (int i = 0; i < kSettleFrames; ++i) game.Frame(Game::FixedFrameTime());
}

Shot TakeShots(const LevelScene& level, const std::filesystem::path& data, const std::filesystem::path& pictures) {
    Options o;
    o.headless = true;
    o.scene = level.name;
    o.dataDir = data.string();
    o.seed = 1;
    o.truck = 1 + (level.number - 1) % 9;  // a different truck in each column
    o.screenshot = "contact-sheet";        // asks for a drawing run; the pictures are read back here
    o.width = kWidth;
    o.height = kHeight;
    Game game(o);
    World& world = game.world();
    ChildPlayer child(world);
    world.GetSystem<InputSystem>()->SetBackend(child);

    auto truckX = [&] {
        GameObject* truck = world.FindWithTag("Player");
        return truck ? truck->transform().position().x : 0.0f;
    };
    const float start = truckX();
    float end = start;
    if (auto* finish = world.FindObjectOfType<LevelEnd>()) end = finish->transform().position().x;
    const float middle = start + (end - start) / 2;  // halfway to the finish

    Shot shot;
    PlayUntil(game, [] { return Time::time() >= kStartSeconds; }, kStartSeconds);
    shot.start = Shrunk(game.renderer());
    if (!pictures.empty()) game.Screenshot(pictures / (level.name + "-start.png"));
    PlayUntil(game, [&] { return truckX() >= middle; }, kMostSeconds);
    shot.middle = Shrunk(game.renderer());
    if (!pictures.empty()) game.Screenshot(pictures / (level.name + "-middle.png"));
    if (truckX() < middle) {
        char note[120];
        std::snprintf(note, sizeof note, "the truck stopped at x = %.1f before the middle (%.1f)", truckX(), middle);
        shot.note = note;
    }
    return shot;
}

void Paste(Picture& sheet, const Picture& p, int left, int top) {
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.rgba.data() + static_cast<size_t>(y * p.width * 4), p.width * 4,
                    sheet.rgba.data() + static_cast<size_t>(((top + y) * sheet.width + left) * 4));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: contact_sheet OUTPUT.png [--levels NAME,NAME,...] [--pictures FOLDER]\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::vector<std::string> only;
    std::filesystem::path pictures;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--levels") {
            std::stringstream list(argv[i + 1]);
            for (std::string name; std::getline(list, name, ',');) only.push_back(name);
        } else if (option == "--pictures") {
            pictures = argv[i + 1];
            std::filesystem::create_directories(pictures);
        } else {
            std::cerr << "contact_sheet: unknown option " << option << "\n";
            return 2;
        }
    }

    Log::SetEcho(false);
    std::vector<LevelScene> levels;
    for (const LevelScene& level : ReadLevelScenes(BONERALLY_CONTENT_DIR))
        if (only.empty() || std::find(only.begin(), only.end(), level.name) != only.end()) levels.push_back(level);
    if (levels.empty()) {
        std::cerr << "contact_sheet: no levels\n";
        return 2;
    }

    // Worlds in the order of their first level, each a row; a level's number is its column.
    std::vector<std::string> worlds;
    for (const LevelScene& level : levels)
        if (std::find(worlds.begin(), worlds.end(), level.theme) == worlds.end()) worlds.push_back(level.theme);
    const int cellW = kWidth / kShrink, cellH = kHeight / kShrink;
    Picture sheet;
    sheet.width = 9 * (cellW + kGap) + kGap;
    sheet.height = static_cast<int>(worlds.size()) * (2 * cellH + 3 * kGap) + kGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 40);
    for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;

    const auto data = std::filesystem::temp_directory_path() / ("bonerally-contact-sheet-" + std::to_string(::getpid()));
    int problems = 0;
    for (const LevelScene& level : levels) {
        std::cout << level.name << std::flush;
        Shot shot;
        try {
            shot = TakeShots(level, data / level.name, pictures);
        } catch (const std::exception& e) {
            std::cout << ": " << e.what() << "\n";
            ++problems;
            continue;
        }
        std::cout << (shot.note.empty() ? "" : ": " + shot.note) << "\n";
        problems += !shot.note.empty();
        const int row = static_cast<int>(std::find(worlds.begin(), worlds.end(), level.theme) - worlds.begin());
        const int left = kGap + (level.number - 1) * (cellW + kGap);
        const int top = kGap + row * (2 * cellH + 3 * kGap);
        Paste(sheet, shot.start, left, top);
        Paste(sheet, shot.middle, left, top + cellH + kGap / 2);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);

    std::string error;
    if (!WritePng(output, sheet, error)) {
        std::cerr << "contact_sheet: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << output.string() << " (" << levels.size() << " levels)\n";
    return problems == 0 ? 0 : 1;
}
