#pragma once
// A small world to drive a test truck in: physics, held keys and a sound device (the loopback one
// for tests that listen). The truck is built from an inline template shaped like the game's own.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "driving/CarControllerAI.h"
#include "driving/CarControllerNew.h"
#include "driving/CarInput.h"
#include "driving/DrivingComponents.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/EngineComponents.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/ServiceState.h"

namespace driving_test {

using namespace engine;
using nlohmann::json;

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = Time::kFixedStep;

// Keys the test presses and lets go of; delivered at the start of the next frame.
class HeldKeys : public InputBackend {
public:
    void Press(KeyCode key) { changes_.push_back({key, true}); }
    void Release(KeyCode key) { changes_.push_back({key, false}); }
    void Poll(InputState& state) override {
        for (auto [key, down] : changes_) down ? state.KeyDown(key) : state.KeyUp(key);
        changes_.clear();
    }

private:
    std::vector<std::pair<KeyCode, bool>> changes_;
};

// Clips named "tone:HZ:SECONDS" are steady sines, so a test can tell sounds apart by pitch.
inline AudioClipPtr ToneFromName(const std::string& name) {
    float hz = 0, seconds = 0;
    if (name.rfind("tone:", 0) != 0) return nullptr;
    auto colon = name.find(':', 5);
    if (colon == std::string::npos) return nullptr;
    std::from_chars(name.data() + 5, name.data() + colon, hz);
    std::from_chars(name.data() + colon + 1, name.data() + name.size(), seconds);
    const auto frames = static_cast<size_t>(seconds * kRate);
    const size_t ramp = kRate / 200;
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const float edge = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(frames - 1 - i) / ramp});
        samples[i] = 0.2f * edge * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return std::make_shared<AudioClip>(name, kRate, std::move(samples));
}

// The test truck: a 3 x 1 chassis of 4 kg on two 1 kg wheels of radius 0.5 (their bottoms 1.4
// below the chassis' origin), springs on the joints, the ground sensor beneath. No drag anywhere,
// so a spin or a speed set by a test stays what it was unless the controller changes it.
inline json TruckTemplate(const std::string& controller = "CarControllerNew", const json& settings = json::object(),
                          bool withWheels = true) {
    json truck = {{"type", controller},
                  {"centerOfMass", {{"ref", "Body/CenterOfMass"}}},
                  {"accelerationSpeed", 0.1},
                  {"maxAccelerationSpeed", 1},
                  {"maxSpeed", 5},
                  {"backMaxSpeed", 2},
                  {"jumpForce", 20},
                  {"isMobile", true},
                  {"carSprites", {"jump", "normal", "accel"}}};
    if (withWheels) {
        truck["motorWheelBack"] = {{"ref", "Body"}, {"index", 0}};
        truck["motorWheelFront"] = {{"ref", "Body"}, {"index", 1}};
        truck["backMotorWheelRigidBody"] = {{"ref", "BackWheel"}};
        truck["frontMotorWheelRigidBody"] = {{"ref", "FrontWheel"}};
    }
    if (settings.is_object()) truck.update(settings);
    json bodyComponents = {{{"type", "Rigidbody2D"}, {"mass", 4}, {"angularDrag", 0}},
                           {{"type", "BoxCollider2D"}, {"size", {3, 1}}},
                           {{"type", "SpriteRenderer"}, {"sprite", "normal"}},
                           {{"type", "AudioSource"}},
                           truck};
    json children = json::array({{{"name", "CenterOfMass"}, {"position", {0, -0.3}}}});
    if (controller == "CarControllerNew")
        children.push_back({{"name", "GroundSensor"},
                            {"position", {0, -1.3}},
                            {"components",
                             {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2.4, 0.4}}},
                              {{"type", "GroundedChecker"}, {"carController", {{"ref", "Body"}}}}}}});
    json objects = json::array();
    if (withWheels) {
        for (const char* wheel : {"BackWheel", "FrontWheel"}) {
            float x = std::string(wheel) == "BackWheel" ? -1.0f : 1.0f;
            bodyComponents.push_back({{"type", "WheelJoint2D"},
                                      {"connectedBody", {{"ref", wheel}}},
                                      {"anchor", {x, -0.9}},
                                      {"useMotor", true},
                                      {"motor", {{"motorSpeed", 0}, {"maxMotorTorque", 10000}}},
                                      {"suspension", {{"frequency", 4}, {"dampingRatio", 0.7}, {"angle", 90}}}});
            objects.push_back({{"name", wheel},
                               {"tag", "Wheel"},
                               {"position", {x, -0.9}},
                               {"components",
                                {{{"type", "Rigidbody2D"}, {"mass", 1}, {"gravityScale", 1.75}, {"angularDrag", 0}},
                                 {{"type", "CircleCollider2D"}, {"radius", 0.5}, {"friction", 1}}}}});
        }
    }
    objects.insert(objects.begin(), json{{"name", "Body"}, {"tag", "Player"}, {"components", bodyComponents},
                                         {"children", children}});
    return {{"name", "TestTruck"}, {"children", objects}};
}

// The sound service with its music source, its clips given by name.
inline json SoundService(const json& clips = json::object()) {
    json service = {{"type", "SoundManager"}, {"backgroundMusicPlayer", {{"ref", "Sound/Music"}}}};
    service.update(clips);
    return {{"name", "Sound"},
            {"components", {{{"type", "AudioSource"}}, service}},
            {"children", {{{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"loop", true}}}}}}}};
}

class DrivingWorld : public ::testing::Test {
protected:
    explicit DrivingWorld(AudioOutput output = AudioOutput::Silent) : audio(output) {
        Log::SetEcho(false);
        Log::Clear();
        ResetServices();
        RegisterEngineComponents();
        RegisterSoundManagerComponents();
        RegisterDrivingComponents();
        // Pictures are told apart by name; no drawing happens here.
        Resources::SetLoader<Sprite>([](const std::string& path) {
            auto sprite = Sprite::Create(nullptr, PixelRect{0, 0, 1, 1});
            sprite->SetName(path);
            return sprite;
        });
        Resources::SetLoader<const AudioClip>(&ToneFromName);
        world.AddSystem(input);
    }
    ~DrivingWorld() override { Resources::Clear(); }

    // Objects from inline scene JSON, woken together like a scene file.
    void Build(const std::vector<json>& objects) {
        World::Batch batch(world);
        ContentLoader::BuildScene(world, json{{"objects", json(objects)}}, "Inline.json");
    }
    template <class Controller = CarControllerNew>
    Controller& AddTruck(Vector3 at = {0, 0, 0}, const json& settings = json::object(), bool withWheels = true) {
        const std::string type = std::is_same_v<Controller, CarControllerAI> ? "CarControllerAI" : "CarControllerNew";
        auto prefab = ContentLoader::TemplateFromJson(TruckTemplate(type, settings, withWheels), "TestTruck");
        world.Instantiate(*prefab, at);
        Controller* truck = world.FindObjectOfType<Controller>();
        EXPECT_NE(truck, nullptr);
        return *truck;
    }
    // A flat strip of ground with its top at y = 0.
    json Ground(const std::string& name = "Ground", float left = -50, float right = 50, const std::string& tag = "Ground") {
        return {{"name", name},
                {"tag", tag},
                {"position", {(left + right) / 2, -0.5}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {right - left, 1}}, {"friction", 1}}}}};
    }
    void NoGravity() { physics.SetGravity({0, 0}); }

    // Frames of one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(kStep);
    }
    // Frames of 1/60 s for about that long.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }

    Rigidbody2D& BodyOf(const std::string& name) { return *world.Find(name)->GetComponent<Rigidbody2D>(); }
    Rigidbody2D& Chassis() { return BodyOf("Body"); }
    Rigidbody2D& Front() { return BodyOf("FrontWheel"); }
    Rigidbody2D& Back() { return BodyOf("BackWheel"); }
    std::string Picture() {
        auto* renderer = world.Find("Body")->GetComponent<SpriteRenderer>();
        return renderer->sprite ? renderer->sprite->name() : "";
    }
    // The spin in degrees per second that an angular impulse gives a wheel.
    static float SpinFrom(float impulse, const Rigidbody2D& wheel) {
        return impulse / wheel.inertia() * 180.0f / std::numbers::pi_v<float>;
    }

    // One physics step; returns the spin it added to the front and back wheel.
    std::pair<float, float> StepSpin() {
        const float front = Front().angularVelocity(), back = Back().angularVelocity();
        Step();
        return {Front().angularVelocity() - front, Back().angularVelocity() - back};
    }
    void ExpectImpulse(std::pair<float, float> spin, float impulse) {
        EXPECT_NEAR(spin.first, SpinFrom(impulse, Front()), 1e-3f) << "front wheel, impulse " << impulse;
        EXPECT_NEAR(spin.second, SpinFrom(impulse, Back()), 1e-3f) << "back wheel, impulse " << impulse;
    }

    // Sounds from the loopback device: the next stretch of the mix, left and right averaged.
    std::vector<float> Listen(float seconds) {
        return ToMono(audio.RenderSamples(static_cast<size_t>(seconds * audio.SampleRate())));
    }

    AudioDevice audio;  // before the world, so every source dies before it
    World world;
    HeldKeys keys;
    InputSystem input{keys};
    PhysicsWorld physics{world};
};

// The same, listening through the loopback device.
class ListeningWorld : public DrivingWorld {
protected:
    ListeningWorld() : DrivingWorld(AudioOutput::Loopback) {}
    void SetUp() override { ASSERT_EQ(audio.Output(), AudioOutput::Loopback) << "the loopback device did not open"; }
};

}  // namespace driving_test
