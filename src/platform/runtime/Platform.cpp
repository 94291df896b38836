#include "platform/runtime/Platform.h"

#include <csignal>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/runtime/PlatformParts.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/ServiceState.h"
#include "platform/ui/UI.h"

namespace engine {
namespace {
std::filesystem::path DataFolder(const PlatformSettings& settings) {
    std::filesystem::path folder = settings.dataFolder;
    if (folder.empty()) folder = Application::UserDataFolder(settings.organisation, settings.application);
    if (folder.empty()) folder = std::filesystem::current_path() / (settings.application + "-data");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::unique_ptr<InputBackend> InputFor(const PlatformSettings& settings) {
    if (!settings.inputScript.empty())
        return std::make_unique<ScriptedInput>(ScriptedInput::FromJson(settings.inputScript, &UI::ScreenCentreOf));
    if (settings.headless) return std::make_unique<ScriptedInput>(std::vector<InputStep>{});
    return std::make_unique<SdlInput>();
}

// A window unless headless; headless runs draw only when a picture is wanted, offscreen, and
// otherwise keep the drawing rules on the null back end.
std::unique_ptr<Window> WindowFor(const PlatformSettings& settings) {
    if (settings.headless && !settings.drawHeadless) {
        Screen::SetSize(settings.width, settings.height);
        return nullptr;
    }
    WindowSettings w;
    w.width = settings.width;
    w.height = settings.height;
    w.offscreen = settings.headless;
    w.vsync = !settings.uncapped;
    auto window = Window::Open(w);
    Log::Write("Drawing with " + window->description());
    return window;
}
}  // namespace

Platform::Parts::Parts(const PlatformSettings& settings, std::filesystem::path folder)
    : data(std::move(folder)),
      window(WindowFor(settings)),
      nullDevice(window ? nullptr : std::make_unique<NullDevice>()),
      usageSink(data / "usage-events.jsonl"),
      // A sound card plays on the real clock: a run of fixed frames keeps its sounds on the game's.
      audio(settings.headless || settings.fixedFrames ? AudioOutput::Silent : AudioOutput::SoundCard),
      inputBackend(InputFor(settings)),
      sdlInput(dynamic_cast<SdlInput*>(inputBackend.get())),
      input(*inputBackend),
      physics(world),
      audioClock(audio),
      uncapped(settings.uncapped),
      fixedFrames(settings.fixedFrames) {
    world.AddSystem(input);
    world.AddSystem(ui);
    world.AddSystem(physics);
    world.AddSystem(audioClock);
    renderer = std::make_unique<Renderer>(world, window ? window->device() : static_cast<RenderDevice&>(*nullDevice));
    // A headless run that wants a picture draws only the frames a picture is taken of.
    if (settings.headless) renderer->SetDrawEveryFrame(false);
}

Platform::Platform(const PlatformSettings& settings) {
    // A file-size limit (or a disk full in its way) must fail a save, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::filesystem::path folder = DataFolder(settings);
    ResetServices(folder);
    parts_ = std::make_unique<Parts>(settings, folder);
    UsageEvents::SetSink(&parts_->usageSink);
    if (settings.headless) Application::SetLinkOpener(&parts_->headlessLinks);
    SetFlushToDisk(!settings.headless);
    // A coin's save (with its flushes to disk) must not hold up the frame that credits it.
    PlayerPrefs::SaveInBackground(true);
    if (parts_->sdlInput) parts_->sdlInput->onPause = [this](bool paused) { Pause(paused); };
}

Platform::~Platform() {
    UsageEvents::SetSink(nullptr);
    parts_.reset();
    PlayerPrefs::SaveInBackground(false);  // what is left is written
    SetFlushToDisk(true);
    ResetServices();
}

World& Platform::world() { return parts_->world; }
Renderer& Platform::renderer() { return *parts_->renderer; }
const std::filesystem::path& Platform::dataFolder() const { return parts_->data; }

float Platform::FixedFrameTime() {
    int fps = Application::targetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

bool Platform::Frame() {
    if (!parts_->window || parts_->window->offscreen()) return Frame(FixedFrameTime());
    Window& window = *parts_->window;
    if (!SdlInput::PumpEvents(parts_->sdlInput, [&window](const SDL_Event& e) { return window.HandleEvent(e); }))
        return false;
    // A frame as long as the real time since the last one; the first has none before it to
    // measure from, and a run of fixed frames never measures.
    const float dt = parts_->clockStarted && !parts_->fixedFrames ? parts_->clock.Tick() : FixedFrameTime();
    if (!parts_->clockStarted) parts_->clock = FrameClock();
    parts_->clockStarted = true;
    const bool going = Frame(dt);
    KeepFrameRate(*parts_);
    return going;
}

bool Platform::Frame(float dt) {
    parts_->audioClock.SetFrameTime(dt);
    parts_->world.Frame(dt);
    return error().empty() && !Application::QuitRequested();
}

void Platform::Pause(bool paused) {
    if (paused) {
        pausedTimeScale_ = Time::timeScale();
        Time::SetTimeScale(0);
    } else {
        Time::SetTimeScale(pausedTimeScale_);
    }
    auto components = parts_->world.allComponents();
    for (auto& c : components)
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    if (paused) PlayerPrefs::Flush();  // a phone may end a game in the background without a word
}

bool Platform::Screenshot(const std::filesystem::path& file, std::string* error) { return parts_->renderer->Screenshot(file, error); }

std::string Platform::error() const { return parts_->inputBackend->error(); }
double Platform::scriptLength() const { return parts_->inputBackend->lastStepAt(); }

}  // namespace engine
