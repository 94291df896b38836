#pragma once
// One level scene built from a short layout over the real level template, with the systems a level
// runs on: physics, input (a finger and keys driven by the test), the UI's pointer routing and a
// sound device that listens. The sound service's clips are steady tones, told apart by pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "audio/SoundManager.h"
#include "level/BoneManager.h"
#include "level/LevelEnd.h"
#include "level/LevelLoader.h"
#include "level/LevelReport.h"
#include "level/PauseButton.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/QueuedInput.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "progress/UserData.h"
#include "support/TempDir.h"

namespace level_test {

using namespace engine;
using nlohmann::json;

// The pitch each of the service's sounds is heard at.
enum Tone : int {
    kButton = 300,
    kCoin = 400,
    kCoin10 = 500,
    kBaloon = 600,
    kObstacle = 700,
    kFireworks = 800,
    kClapping = 900,
    kJump = 1000,
    kFall = 1100,
};

inline AudioClipPtr ToneClip(float hz, float seconds = 0.08f) {
    constexpr int rate = 44100;
    const auto n = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(n);
    for (size_t i = 0; i < n; ++i) {
        const float edge = std::min({1.0f, static_cast<float>(i) / 200.0f, static_cast<float>(n - 1 - i) / 200.0f});
        samples[i] = 0.1f * edge * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return std::make_shared<AudioClip>("tone" + std::to_string(static_cast<int>(hz)), rate, std::move(samples));
}

// How loud one pitch is in a mono stretch (a Goertzel filter), as the amplitude of a sine.
inline float ToneLevel(const std::vector<float>& mono, int rate, float hz) {
    if (mono.empty()) return 0;
    const double w = 2 * std::numbers::pi * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : mono) {
        const double s = x + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return static_cast<float>(2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(mono.size()));
}

// A flat stretch of farm with the finish 15 m from the start; `more` adds to it or changes it.
inline json ShortLevel(const json& more = json::object()) {
    json level = {{"theme", "Usa"}, {"start", {0, 2.2}}, {"finish", 15}, {"terrain", {{{"flat", 120}}}}};
    level.update(more);
    return level;
}

class LevelPlay {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The level is the scene `sceneName` (its last character is the level number); the build also
    // has the scenes the panels lead to, and the same level under the names in `alsoAs`.
    explicit LevelPlay(const json& layout, std::string sceneName = "Test3", std::vector<std::string> alsoAs = {"Test4"},
                       std::function<void()> beforeLoad = {})
        : data_("level-play") {
        Log::SetEcho(false);
        Log::Clear();
        PlayerPrefs::Close();
        Screen::SetSize(1280, 720);
        PrepareGameContent();
        Random::InitState(1);
        Application::SetPersistentDataPath(data_.path());
        UserData::instance = nullptr;
        UsageEvents::ClearReported();
        UsageEvents::SetSink(&events);
        world.AddSystem(input_);
        world.AddSystem(ui_);
        world.AddSystem(physics_);
        world.AddSystem(clock_);
        auto build = [layout](World& w) {
            ContentLoader::BuildScene(w, LevelLoader::SceneFromLayout(layout, "levels/Test.json"), "levels/Test.json");
        };
        std::vector<SceneEntry> scenes = {{sceneName, build}};
        for (const auto& name : alsoAs) scenes.push_back({name, build});
        for (const char* menu : {"LevelSelect", "CarSelect"})
            scenes.push_back({menu, [](World& w) { w.CreateGameObject("Menu"); }});
        world.scenes().SetBuildScenes(std::move(scenes));
        if (beforeLoad) beforeLoad();
        world.scenes().LoadSceneNow(sceneName);
        UseTones();
    }
    ~LevelPlay() {
        UsageEvents::SetSink(nullptr);
        UserData::instance = nullptr;
        PlayerPrefs::Close();
        Time::SetTimeScale(1);
    }

    // One frame; what the frame let the listener hear is kept for Heard().
    void Frame() {
        world.Frame(kFrame);
        heard_.push_back(ToMono(audio_.TakeCaptured()));
        if (afterFrame) afterFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Frames until `done` holds, at most `seconds` of them; false if it never held.
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    int frame() const { return static_cast<int>(heard_.size()); }

    // How much of `hz` there was over the frames since `fromFrame` (0 for silence).
    float Heard(int hz, int fromFrame) const {
        std::vector<float> mono;
        for (size_t i = static_cast<size_t>(std::max(0, fromFrame)); i < heard_.size(); ++i)
            mono.insert(mono.end(), heard_[i].begin(), heard_[i].end());
        // The tone's amplitude times how long it sounded: 0.008 for one whole clip.
        return ToneLevel(mono, audio_.SampleRate(), static_cast<float>(hz)) * static_cast<float>(mono.size()) /
               static_cast<float>(audio_.SampleRate());
    }
    bool HeardSince(int hz, int fromFrame) const { return Heard(hz, fromFrame) > 0.002f; }
    // The first frame from `fromFrame` on in which `hz` sounded; -1 if none did.
    int FirstHeard(int hz, int fromFrame) const {
        for (size_t f = static_cast<size_t>(std::max(0, fromFrame)); f < heard_.size(); ++f)
            if (ToneLevel(heard_[f], audio_.SampleRate(), static_cast<float>(hz)) > 0.02f) return static_cast<int>(f) + 1;
        return -1;
    }

    // The first finger, held down, moved and lifted; taps on UI objects by name; the back key.
    void Press(Vector2 at) { backend_.Next([at](InputState& s) { s.FingerDown(1, at); }); }
    void Move(Vector2 to) { backend_.Next([to](InputState& s) { s.FingerMove(1, to); }); }
    void Release(Vector2 at) { backend_.Next([at](InputState& s) { s.FingerUp(1, at); }); }
    void Tap(const std::string& uiName) {
        auto centre = UI::ScreenCentreOf(uiName);
        ASSERT_TRUE(centre) << "no active UI object " << uiName;
        Vector2 at = *centre;
        backend_.Next([at](InputState& s) {
            s.FingerDown(7, at);
            s.FingerUp(7, at);
        });
        Frame();
    }
    void BackKey() {
        backend_.Next([](InputState& s) {
            s.KeyDown(KeyCode::Escape);
            s.KeyUp(KeyCode::Escape);
        });
        Frame();
    }
    // Any other hand on the next frame: a second finger, the mouse.
    void Next(std::function<void(InputState&)> change) { backend_.Next(std::move(change)); }
    // Holds the gas pedal with a finger of its own.
    void HoldGas() {
        auto centre = UI::ScreenCentreOf("GasPedal");
        ASSERT_TRUE(centre);
        Vector2 at = *centre;
        backend_.Next([at](InputState& s) { s.FingerDown(3, at); });
        Frame();
    }

    // Drives from the start until the celebration begins.
    void DriveToTheFinish() {
        Seconds(0.5);  // the controls find the truck
        HoldGas();
        ASSERT_TRUE(Until([&] { return Finish().finished(); }, 20)) << "the truck never reached the finish";
    }

    LevelEnd& Finish() { return *world.FindObjectOfType<LevelEnd>(); }
    BoneManager& Bones() { return *world.FindObjectOfType<BoneManager>(); }
    PauseButton& Pause() { return *world.FindObjectOfType<PauseButton>(); }
    GameObject& Truck() { return *world.FindWithTag("Player"); }
    std::string State() {
        json report = LevelReport(world);
        return report.is_null() ? "none" : report["state"].get<std::string>();
    }
    std::string TextOf(const std::string& name) {
        GameObject* o = world.Find(name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "(no label " + name + ")";
    }
    bool Shown(const std::string& name) {
        for (const auto& o : world.objects())
            if (o->name() == name && !o->destroyPending()) return o->activeInHierarchy();
        return false;
    }
    std::string Scene() { return world.scenes().activeSceneName(); }

    std::function<void()> afterFrame;
    MemoryUsageSink events;

private:
    void UseTones() {
        SoundManager* s = SoundManager::instance.get();
        ASSERT_NE(s, nullptr) << "the level template has no sound service";
        s->buttonSound = ToneClip(kButton);
        s->coinSound = ToneClip(kCoin);
        s->coin10Sound = ToneClip(kCoin10);
        s->baloonSound = ToneClip(kBaloon);
        s->obstacleSound = ToneClip(kObstacle);
        s->fireworksSound = ToneClip(kFireworks);
        s->clappingSound = ToneClip(kClapping);
        s->jumpSound = ToneClip(kJump);
        s->fallSound = ToneClip(kFall);
        s->monsterTruckHorns.clear();
        s->kidCarsHorns.clear();
    }

    test_support::TempDir data_;
    AudioDevice audio_{AudioOutput::Loopback};  // before the world, so every source dies before it

public:
    World world;

private:
    engine::testing::QueuedInput backend_;  // what the test asks for comes at the start of the next frame
    InputSystem input_{backend_};
    EventSystem ui_;
    PhysicsWorld physics_{world};
    AudioSystem clock_{audio_};
    std::vector<std::vector<float>> heard_;
};

}  // namespace level_test
