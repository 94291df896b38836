#pragma once
// A world that listens through the loopback device, with the sound service's scene objects made
// from inline JSON and clips that are steady tones, told apart by pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/runtime/EngineComponents.h"
#include "platform/services/Resources.h"
#include "platform/services/ServiceState.h"

namespace audio_test {

using namespace engine;
using nlohmann::json;

// "tone:HZ:SECONDS" is a sine; "steps:HZ,HZ,...:SECONDS" plays each pitch for that long in turn,
// so the pitch heard tells how far into the clip a source is.
inline AudioClipPtr ClipFromName(const std::string& name) {
    constexpr int rate = 44100;
    auto colon = name.find(':');
    auto last = name.rfind(':');
    if (colon == std::string::npos || last == colon) return nullptr;
    const std::string kind = name.substr(0, colon);
    std::vector<float> pitches;
    for (size_t at = colon + 1; at < last;) {
        size_t end = std::min(name.find(',', at), last);
        float hz = 0;
        std::from_chars(name.data() + at, name.data() + end, hz);
        pitches.push_back(hz);
        at = end + 1;
    }
    float seconds = 0;
    std::from_chars(name.data() + last + 1, name.data() + name.size(), seconds);
    if ((kind != "tone" && kind != "steps") || pitches.empty() || seconds <= 0) return nullptr;
    const auto each = static_cast<size_t>(seconds * rate);
    const size_t ramp = rate / 200;
    std::vector<float> samples;
    for (float hz : pitches)
        for (size_t i = 0; i < each; ++i) {
            const float edge = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(each - 1 - i) / ramp});
            samples.push_back(0.2f * edge * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate)));
        }
    return std::make_shared<AudioClip>(name, rate, std::move(samples));
}

// The sound service as the game's template lays it out: effects source on its object, music source
// on a child.
inline json SoundService(const json& clips, const std::string& music = "steps:300,600,900:0.4") {
    json service = {{"type", "SoundManager"}, {"backgroundMusicPlayer", {{"ref", "Sound/Music"}}}};
    if (clips.is_object()) service.update(clips);
    return {{"name", "Sound"},
            {"components", {{{"type", "AudioSource"}}, service}},
            {"children",
             {{{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"clip", music}, {"loop", true}, {"group", "Music"}}}}}}}};
}

class ListeningWorld : public ::testing::Test {
protected:
    ListeningWorld() {
        Log::SetEcho(false);
        ResetServices();
        RegisterEngineComponents();
        RegisterSoundManagerComponents();
        Resources::SetLoader<const AudioClip>(&ClipFromName);
    }
    ~ListeningWorld() override { Resources::Clear(); }
    void SetUp() override { ASSERT_EQ(audio.Output(), AudioOutput::Loopback) << "the loopback device did not open"; }

    static void Build(World& world, const std::vector<json>& objects) {
        World::Batch batch(world);
        ContentLoader::BuildScene(world, json{{"objects", json(objects)}}, "Inline.json");
    }
    // The next stretch of the mix, left and right averaged.
    std::vector<float> Listen(float seconds) {
        return ToMono(audio.RenderSamples(static_cast<size_t>(seconds * audio.SampleRate())));
    }
    // The pitch of the next stretch, or 0 for silence.
    float PitchHeard(float seconds = 0.1f) {
        const auto mix = Listen(seconds);
        return Rms(mix) < 1e-5f ? 0.0f : DominantFrequency(mix, audio.SampleRate());
    }

    AudioDevice audio{AudioOutput::Loopback};  // before the world, so every source dies before it
    World world;
};

}  // namespace audio_test
