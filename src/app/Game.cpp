#include "app/Game.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/PlatformComponents.h"
#include "app/RunReport.h"
#include "app/SandboxComponents.h"
#include "app/SceneCatalog.h"
#include "audio/AudioComponents.h"
#include "driving/DrivingComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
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

void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPlatformComponents();
    RegisterAudioComponents();
    RegisterDrivingComponents();
    TriggerCounter::Register();
    VehicleSpawner::Register();
}
}  // namespace

struct Game::Parts {
    std::filesystem::path data;
    JsonLinesUsageSink usageSink;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<SoundLibrary> sounds;
    std::unique_ptr<InputBackend> inputBackend;
    ScriptedInput* script = nullptr;
    World world;
    InputSystem input;
    EventSystem ui;
    PhysicsWorld physics;
    AudioSystem audioClock;

    Parts(const Options& o, std::filesystem::path dataFolder, std::unique_ptr<InputBackend> backend,
          std::unique_ptr<AudioDevice> device)
        : data(std::move(dataFolder)),
          usageSink(data / "usage-events.jsonl"),
          audio(std::move(device)),
          inputBackend(std::move(backend)),
          input(*inputBackend),
          physics(world),
          audioClock(*audio) {
        (void)o;
    }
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
    if (options.truck) {
        VehicleSpawner::overrideTemplate = "MonsterTrucks/MonsterTruck" + std::to_string(*options.truck);
        PlayerPrefs::SetInt("SelectedCar", *options.truck);
    } else if (options.kidCar) {
        VehicleSpawner::overrideTemplate = "KidCars/KidCar" + std::to_string(*options.kidCar);
        PlayerPrefs::SetInt("KidCarSelectedSpin", *options.kidCar);
    }
    ContentLoader::SetContentRoot(ContentRoot());
    ContentLoader::InstallResourceLoaders();
    RegisterEverything();

    std::unique_ptr<InputBackend> backend;
    ScriptedInput* script = nullptr;
    if (!options.inputScript.empty()) {
        std::ifstream in(options.inputScript);
        if (!in) throw std::runtime_error("cannot read the input script " + options.inputScript);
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
    auto device = std::make_unique<AudioDevice>(options.headless ? AudioOutput::Silent : AudioOutput::SoundCard);

    parts_ = std::make_unique<Parts>(options, data, std::move(backend), std::move(device));
    parts_->script = script;
    UsageEvents::SetSink(&parts_->usageSink);
    parts_->sounds = std::make_unique<SoundLibrary>(ContentRoot() / "sounds");
    Resources::SetLoader<const AudioClip>([lib = parts_->sounds.get()](const std::string& name) { return lib->Get(name); });

    World& w = parts_->world;
    w.AddSystem(parts_->input);
    w.AddSystem(parts_->ui);
    w.AddSystem(parts_->physics);
    w.AddSystem(parts_->audioClock);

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

float Game::FixedFrameTime() {
    int fps = Application::targetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

bool Game::Frame(float dt) {
    parts_->audioClock.SetFrameTime(dt);
    parts_->world.Frame(dt);
    return error().empty() && !Application::QuitRequested();
}

std::string Game::error() const { return parts_->script ? parts_->script->error() : std::string{}; }

int RunGame(const Options& options) {
    if (!options.headless) {
        std::cerr << "bonerally: the window is not available yet; run with --headless\n";
        return 1;
    }
    try {
        Game game(options);
        long frames = 0;
        float dt = Game::FixedFrameTime();
        long limit = options.frames ? *options.frames
                                    : static_cast<long>(std::llround((options.seconds ? *options.seconds : 10.0) / dt));
        bool ok = true;
        while (frames < limit && ok) {
            ok = game.Frame(Game::FixedFrameTime());
            ++frames;
        }
        if (!game.error().empty()) {
            std::cerr << "bonerally: " << game.error() << "\n";
            return 1;
        }
        if (options.report) std::cout << BuildRunReport(game.world()).dump() << std::endl;
        return 0;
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
