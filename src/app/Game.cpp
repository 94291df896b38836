#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/GameComponents.h"
#include "app/Locales.h"
#include "app/NewGame.h"
#include "app/RunReport.h"
#include "app/SceneCatalog.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/ContentFolder.h"
#include "platform/runtime/GameData.h"
#include "platform/services/Application.h"

namespace {
// The installed game's data beside the program, or the build tree's.
const engine::GameData& Data() {
    static const engine::GameData data = engine::FindGameData(BONERALLY_DATA_FROM_PROGRAM, BONERALLY_CONTENT_DIR, BONERALLY_ASSETS_DIR);
    return data;
}

std::filesystem::path ContentRoot() {
    if (const char* env = std::getenv("BONERALLY_CONTENT")) return env;
    return Data().content;
}

engine::PlatformSettings PlatformFor(const Options& options) {
    engine::PlatformSettings s;
    s.dataFolder = options.dataDir;
    s.headless = options.headless;
    s.drawHeadless = !options.screenshot.empty();
    s.uncapped = options.uncapped;
    s.fixedFrames = options.fixed;
    s.width = options.width;
    s.height = options.height;
    if (!options.inputScript.empty()) s.inputScript = engine::ReadInputScriptText(options.inputScript);
    return s;
}

void LoadFirstScene(engine::World& world, const std::string& asked) {
    std::error_code ec;
    if (!std::filesystem::is_directory(ContentRoot(), ec))
        throw std::runtime_error("the game's files are missing: there is no folder " + ContentRoot().string());
    SceneCatalog catalog = ReadSceneCatalog(ContentRoot());
    world.scenes().SetBuildScenes(std::move(catalog.scenes));
    const std::string first = asked.empty() ? catalog.firstScene : asked;
    if (world.scenes().BuildIndexOf(first) < 0) throw std::invalid_argument("no scene named " + first);
    world.scenes().LoadSceneNow(first);
}

// Headless: fixed frames, as many as asked (by default 10 s, or a second past the input script's
// last step when that is later, so a script plays out). In a window: until it closes, the frames
// asked for, or the seconds asked for: in fixed frames with --fixed, else on the clock (its frames
// are as long as the real time).
std::optional<long> FrameLimit(const Options& options, const Game& game) {
    const float dt = Game::FixedFrameTime();
    if (options.frames) return *options.frames;
    if (options.seconds && (options.headless || options.fixed)) return static_cast<long>(std::llround(*options.seconds / dt));
    if (options.headless) return static_cast<long>(std::llround(std::max(10.0, game.scriptLength() + 1) / dt));
    return std::nullopt;
}
std::optional<std::chrono::duration<double>> TimeLimit(const Options& options) {
    if (options.seconds && !options.headless && !options.fixed) return std::chrono::duration<double>(*options.seconds);
    return std::nullopt;
}
}  // namespace

void PrepareGameContent() {
    // The build made the clips of its own content folder only.
    const bool built = ContentRoot() == Data().content;
    engine::UseContentFolder(ContentRoot(), built ? Data().assets / "sounds" : "", Data().assets);
    RegisterGameComponents();
    engine::Application::SetLinkSettings(ReadBuildLinks(ContentRoot()));
    language::SetSource([root = ContentRoot()] { return ReadLocales(root); });
    language::Use(language::kEnglish);
}

Game::Game(const Options& options) : platform_(PlatformFor(options)) {
    NewGame(options);
    PrepareGameContent();
    // The grown-ups' words in the language asked for, else the first the device prefers that the
    // game speaks.
    language::Use(options.lang.empty() ? language::Choose(engine::Application::PreferredLanguages()) : options.lang);
    LoadFirstScene(platform_.world(), options.scene);
}

namespace {
// What a run that failed prints, and its exit code.
int Failure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const engine::InputScriptError& e) {
        std::cerr << "bonerally: " << e.what() << "\n" << UsageText();
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "bonerally: " << e.what() << "\n" << UsageText();
        return 2;
    } catch (const std::exception& e) {  // content, graphics and everything else
        std::cerr << "bonerally: " << e.what() << "\n";
        return 1;
    }
}

// One run of the program from its first frame to its end.
struct Run {
    Options options;
    std::unique_ptr<Game> game;
    std::optional<long> limit;
    std::optional<std::chrono::duration<double>> timeLimit;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    long frame = 0;
    std::exception_ptr failure;

    // False once the run is over.
    bool Frame() {
        if ((limit && frame >= *limit) || (timeLimit && std::chrono::steady_clock::now() - start >= *timeLimit))
            return false;
        try {
            // Headless, the picture asked for is the only frame drawn: the last one.
            if (!options.screenshot.empty() && limit && frame + 1 == *limit) game->renderer().DrawNextFrame();
            ++frame;
            return game->Frame();
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }

    int End() {
        if (failure) return Failure(failure);
        try {
            if (!game->error().empty()) {
                std::cerr << "bonerally: " << game->error() << "\n";
                return 1;
            }
            std::string why;
            if (!options.screenshot.empty() && !game->Screenshot(options.screenshot, &why)) {
                std::cerr << "bonerally: could not write the screenshot " << options.screenshot << ": " << why << "\n";
                return 1;
            }
            if (options.report) std::cout << BuildRunReport(game->world()).dump() << std::endl;
            return 0;
        } catch (...) {
            return Failure(std::current_exception());
        }
    }
};
}  // namespace

int RunGame(const Options& options) {
    auto run = std::make_shared<Run>();
    try {
        run->options = options;
        run->game = std::make_unique<Game>(options);
        run->limit = FrameLimit(options, *run->game);
        run->timeLimit = TimeLimit(options);
    } catch (...) {
        return Failure(std::current_exception());
    }
    return engine::Platform::Run([run] { return run->Frame(); }, [run] { return run->End(); });
}
