#include "app/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/PlatformComponents.h"
#include "app/RunReport.h"
#include "app/SandboxComponents.h"
#include "app/SceneCatalog.h"
#include "audio/AudioComponents.h"
#include "driving/DrivingComponents.h"
#include "level/LevelComponents.h"
#include "zones/effects/EffectComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {
std::filesystem::path DataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    char* pref = SDL_GetPrefPath("BoneRally", "BoneRally");
    if (!pref) return std::filesystem::current_path() / "bonerally-data";
    std::filesystem::path path = pref;
    SDL_free(pref);
    return path;
}

std::filesystem::path ContentRoot() {
    if (const char* env = std::getenv("BONERALLY_CONTENT")) return env;
    return BONERALLY_CONTENT_DIR;
}

}  // namespace

void PrepareGameContent() {
    ContentLoader::SetContentRoot(ContentRoot());
    ContentLoader::InstallResourceLoaders();
    RenderAssets::InstallLoaders();
    // One library of sounds for the content folder in use (tests may point at another one).
    static std::unique_ptr<SoundLibrary> sounds;
    static std::filesystem::path soundsFolder;
    if (!sounds || soundsFolder != ContentRoot() / "sounds") {
        soundsFolder = ContentRoot() / "sounds";
        sounds = std::make_unique<SoundLibrary>(soundsFolder);
        // The build made the clips of its own content folder only.
        if (ContentRoot() == std::filesystem::path(BONERALLY_CONTENT_DIR))
            sounds->SetBakedFolder(std::filesystem::path(BONERALLY_ASSETS_DIR) / "sounds");
    }
    Resources::SetLoader<const AudioClip>([lib = sounds.get()](const std::string& name) { return lib->Get(name); });
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterPlatformComponents();
    RegisterAudioComponents();
    RegisterDrivingComponents();
    RegisterLevelComponents();
    RegisterEffectComponents();
    TriggerCounter::Register();
    VehicleSpawner::Register();
}

struct Game::Parts {
    std::unique_ptr<Window> window;          // none when headless without a screenshot
    std::unique_ptr<NullDevice> nullDevice;  // draws nothing, keeps the rules
    SdlInput* sdlInput = nullptr;
    std::filesystem::path data;
    JsonLinesUsageSink usageSink;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<InputBackend> inputBackend;
    ScriptedInput* script = nullptr;
    World world;
    InputSystem input;
    EventSystem ui;
    PhysicsWorld physics;
    AudioSystem audioClock;
    std::unique_ptr<Renderer> renderer;

    Parts(std::filesystem::path dataFolder, std::unique_ptr<InputBackend> backend, std::unique_ptr<AudioDevice> device)
        : data(std::move(dataFolder)),
          usageSink(data / "usage-events.jsonl"),
          audio(std::move(device)),
          inputBackend(std::move(backend)),
          input(*inputBackend),
          physics(world),
          audioClock(*audio) {}
};

Game::Game(const Options& options) {
    auto data = DataFolder(options);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    Application::SetPersistentDataPath(data);
    PlayerPrefs::Open(data / "prefs.json");
    UsageEvents::ClearReported();
    Random::InitState(options.seed ? *options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter()));

    // The test track drives the vehicle asked for; its horn follows the stored number as in a level.
    VehicleSpawner::overrideTemplate.clear();
    if (options.truck) {
        VehicleSpawner::overrideTemplate = "MonsterTrucks/MonsterTruck" + std::to_string(*options.truck);
        PlayerPrefs::SetInt("SelectedCar", *options.truck);
    } else if (options.kidCar) {
        VehicleSpawner::overrideTemplate = "KidCars/KidCar" + std::to_string(*options.kidCar);
        PlayerPrefs::SetInt("KidCarSelectedSpin", *options.kidCar);
    }
    PrepareGameContent();

    std::unique_ptr<InputBackend> backend;
    ScriptedInput* script = nullptr;
    if (!options.inputScript.empty()) {
        std::ifstream in(options.inputScript);
        if (!in) throw std::invalid_argument("cannot read the input script " + options.inputScript);
        std::stringstream text;
        text << in.rdbuf();
        auto scripted = std::make_unique<ScriptedInput>(ScriptedInput::FromJson(text.str(), &UI::ScreenCentreOf));
        script = scripted.get();
        backend = std::move(scripted);
    } else if (options.headless) {
        backend = std::make_unique<ScriptedInput>(std::vector<InputStep>{});
    } else {
        backend = std::make_unique<SdlInput>();
    }
    // Headless runs draw only when a picture is asked for, offscreen; otherwise they keep the
    // drawing rules on the null back end.
    std::unique_ptr<Window> window;
    if (!options.headless || !options.screenshot.empty()) {
        WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.offscreen = options.headless;
        window = Window::Open(settings);
        Log::Write("Drawing with " + window->description());
    } else {
        Screen::SetSize(options.width, options.height);
    }
    auto device = std::make_unique<AudioDevice>(options.headless ? AudioOutput::Silent : AudioOutput::SoundCard);

    auto* sdl = dynamic_cast<SdlInput*>(backend.get());
    parts_ = std::make_unique<Parts>(data, std::move(backend), std::move(device));
    parts_->script = script;
    parts_->window = std::move(window);
    parts_->sdlInput = sdl;
    if (!parts_->window) parts_->nullDevice = std::make_unique<NullDevice>();
    UsageEvents::SetSink(&parts_->usageSink);

    World& w = parts_->world;
    w.AddSystem(parts_->input);
    w.AddSystem(parts_->ui);
    w.AddSystem(parts_->physics);
    w.AddSystem(parts_->audioClock);
    parts_->renderer = std::make_unique<Renderer>(
        w, parts_->window ? parts_->window->device() : static_cast<RenderDevice&>(*parts_->nullDevice));
    if (sdl) sdl->onPause = [this](bool paused) { Pause(paused); };

    SceneCatalog catalog = ReadSceneCatalog(ContentRoot());
    w.scenes().SetBuildScenes(std::move(catalog.scenes));
    std::string first = options.scene.empty() ? catalog.firstScene : options.scene;
    if (w.scenes().BuildIndexOf(first) < 0) throw std::invalid_argument("no scene named " + first);
    w.scenes().LoadSceneNow(first);
}

Game::~Game() {
    UsageEvents::SetSink(nullptr);
    Resources::Clear();
}

World& Game::world() { return parts_->world; }
Renderer& Game::renderer() { return *parts_->renderer; }

float Game::FixedFrameTime() {
    int fps = Application::targetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

void Game::Pause(bool paused) {
    // Going to the background or losing focus stops game time; every component hears of it.
    if (paused) {
        pausedTimeScale_ = Time::timeScale();
        Time::SetTimeScale(0);
    } else {
        Time::SetTimeScale(pausedTimeScale_);
    }
    auto components = parts_->world.allComponents();
    for (auto& c : components)
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

bool Game::Screenshot(const std::filesystem::path& file) { return parts_->renderer->Screenshot(file); }

bool Game::PumpWindowEvents() {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (parts_->window && parts_->window->HandleEvent(event)) continue;  // full-screen keys, resizes
        if (parts_->sdlInput) parts_->sdlInput->HandleEvent(event);
    }
    return !quit;
}

bool Game::Frame(float dt) {
    parts_->audioClock.SetFrameTime(dt);
    parts_->world.Frame(dt);
    return error().empty() && !Application::QuitRequested();
}

std::string Game::error() const { return parts_->script ? parts_->script->error() : std::string{}; }
double Game::scriptLength() const { return parts_->script ? parts_->script->lastStepAt() : 0; }

namespace {
// Headless: fixed frames, as many as asked (by default 10 s, or a second past the input script's
// last step when that is later, so a script plays out). In a window: real time until the window
// closes or the run's bound is reached.
void Play(Game& game, const Options& options) {
    float dt = Game::FixedFrameTime();
    std::optional<long> limit;
    if (options.frames) limit = *options.frames;
    else if (options.seconds) limit = static_cast<long>(std::llround(*options.seconds / dt));
    else if (options.headless) limit = static_cast<long>(std::llround(std::max(10.0, game.scriptLength() + 1) / dt));
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (long frame = 0; !limit || frame < *limit; ++frame) {
        if (!options.headless) {
            if (!game.PumpWindowEvents()) break;
            uint64_t now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
            last = now;
        }
        if (!game.Frame(dt)) break;
    }
}
}  // namespace

int RunGame(const Options& options) {
    try {
        Game game(options);
        Play(game, options);
        if (!game.error().empty()) {
            std::cerr << "bonerally: " << game.error() << "\n";
            return 1;
        }
        if (!options.screenshot.empty() && !game.Screenshot(options.screenshot)) {
            std::cerr << "bonerally: could not write the screenshot " << options.screenshot << "\n";
            return 1;
        }
        if (options.report) std::cout << BuildRunReport(game.world()).dump() << std::endl;
        return 0;
    } catch (const GraphicsError& e) {
        std::cerr << "bonerally: " << e.what() << "\n";
        return 1;
    } catch (const ContentError& e) {
        std::cerr << "bonerally: " << e.what() << "\n";
        return 1;
    } catch (const InputScriptError& e) {
        std::cerr << "bonerally: " << e.what() << "\n" << UsageText();
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "bonerally: " << e.what() << "\n" << UsageText();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "bonerally: " << e.what() << "\n";
        return 1;
    }
}
