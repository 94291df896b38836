// Listens to the mix through OpenAL's loopback device: what a channel does must be heard.
#include <gtest/gtest.h>

#include <optional>

#include "AudioTestClips.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"

namespace engine::test {
namespace {

// Plays generated tones on channels, renders the loopback device's mix on request and measures
// what comes out. A test hands a clip to a channel, then Listen pulls the next stretch of the mix,
// folds it to mono and passes it to level and frequency measures. Sound time moves on with what is
// rendered, so a Listen whose result is dropped is a wait. The device must be open before a
// channel plays, which is why SetUp opens it ahead of each test body.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        device.emplace(AudioOutput::Loopback);
        // Stops here if another output was chosen, because rendering from the silent output
        // throws. A fatal failure in SetUp also skips the test body.
        ASSERT_EQ(device->Output(), AudioOutput::Loopback) << "the loopback device did not open";
    }
    // The next stretch of the mix, left and right averaged.
    std::vector<float> Listen(float seconds) { return ToMono(device->RenderSamples(static_cast<size_t>(seconds * kRate))); }

    // Optional so that SetUp can build it in place and a test can destroy it while a channel is
    // still alive.
    std::optional<AudioDevice> device;
};

TEST_F(Loopback, OneShotSoundsForItsLengthThenStops) {
    AudioChannel channel;
    channel.PlayOneShot(ToneClip(440, 0.3f));
    EXPECT_TRUE(channel.IsPlaying());
    // 0.25 s stays inside the 0.3 s tone, so its end is not part of the measured stretch.
    const auto during = Listen(0.25f);
    EXPECT_GT(Rms(during), 0.05f);
    EXPECT_NEAR(DominantFrequency(during, kRate), 440.0f, 2.0f);
    // Moves to 0.35 s, 50 ms past the tone's end, so the next stretch must be silent from its
    // first sample.
    Listen(0.1f);
    EXPECT_LT(Rms(Listen(0.1f)), 1e-4f);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(Loopback, SecondOneShotOverlaysTheFirst) {
    AudioChannel channel;
    channel.PlayOneShot(ToneClip(440, 1.0f));
    Listen(0.2f);
    channel.PlayOneShot(ToneClip(660, 1.0f));
    // Covers 0.2 to 0.5 s, when both one-second tones sound. In 0.3 s, 440 Hz makes 132 whole
    // cycles and 660 Hz makes 198, so neither leaks into the other's level.
    const auto both = Listen(0.3f);
    EXPECT_EQ(channel.SoundingOneShots(), 2);
    EXPECT_GT(ToneLevel(both, 440), 0.1f) << "the first one-shot was cut off";
    EXPECT_GT(ToneLevel(both, 660), 0.1f);
}

TEST_F(Loopback, ManyOneShotsAtOnceAllSound) {
    AudioChannel channel;
    // Quiet on purpose: copies add up, and at the default amplitude of 0.3 four of them would
    // already reach 1.2, beyond full scale.
    const auto click = ToneClip(880, 0.5f, 0.02f);
    channel.PlayOneShot(click);
    const float one = ToneLevel(Listen(0.2f), 880);
    // 0.2 + 0.5 s outlasts the 0.5 s clip, so the pool is empty again before it is filled.
    Listen(0.5f);
    ASSERT_GT(one, 0.0f);
    for (int i = 0; i < AudioChannel::kMaxOneShots; ++i) channel.PlayOneShot(click);
    EXPECT_EQ(channel.SoundingOneShots(), AudioChannel::kMaxOneShots);
    // Nothing is rendered between the starts, so the copies run in phase and their amplitudes add:
    // N copies measure N times one.
    EXPECT_NEAR(ToneLevel(Listen(0.2f), 880) / one, AudioChannel::kMaxOneShots, 0.2f);
    // Past the pool the oldest makes room for the new one.
    channel.PlayOneShot(click);
    EXPECT_EQ(channel.SoundingOneShots(), AudioChannel::kMaxOneShots);
}

TEST_F(Loopback, PitchScalesTheFrequencyOfWhatIsAlreadyPlaying) {
    AudioChannel channel;
    channel.SetClip(ToneClip(441, 1.0f));
    // Needed because the steps below use up about 2.1 s of a one-second clip.
    channel.SetLoop(true);
    channel.Play();
    Listen(0.05f);
    for (float pitch : {1.0f, 2.0f, 2.4f, 0.5f}) {
        // Changed without another Play, so the new pitch has to reach the sound already running.
        // At 2.4 the 441 Hz tone must be heard at 1058.4 Hz.
        channel.SetPitch(pitch);
        Listen(0.05f);  // let the mixer settle on the new pitch
        EXPECT_NEAR(DominantFrequency(Listen(0.3f), kRate), 441.0f * pitch, 3.0f) << "pitch " << pitch;
    }
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(Loopback, PitchAlsoMovesOneShots) {
    AudioChannel channel;
    channel.PlayOneShot(ToneClip(441, 2.0f));
    // Set after the one-shot began. At double speed the 2 s clip still lasts 1 s, longer than the
    // 0.35 s rendered here.
    channel.SetPitch(2.0f);
    Listen(0.05f);
    EXPECT_NEAR(DominantFrequency(Listen(0.3f), kRate), 882.0f, 3.0f);
}

TEST_F(Loopback, VolumeScaleOfOneShots) {
    AudioChannel channel;
    const auto tone = ToneClip(440, 0.4f, 0.2f);
    // Measures from 0.02 to 0.32 s of a 0.4 s tone, clear of the 5 ms ramps. The last wait reaches
    // 0.52 s, so no tone runs into the next measurement.
    auto levelAt = [&](float volume, float scale) {
        channel.SetVolume(volume);
        channel.PlayOneShot(tone, scale);
        Listen(0.02f);
        const float level = Rms(Listen(0.3f));
        Listen(0.2f);  // let it end before the next
        return level;
    };
    const float plain = levelAt(1.0f, 1.0f);
    ASSERT_GT(plain, 0.05f);
    EXPECT_LT(levelAt(1.0f, 0.0f), 1e-5f);
    EXPECT_NEAR(levelAt(1.0f, 2.0f) / plain, 2.0f, 0.05f);
    EXPECT_NEAR(levelAt(1.0f, 0.5f) / plain, 0.5f, 0.02f);
    // 0.5 times 2 is 1, so this must match the plain level.
    EXPECT_NEAR(levelAt(0.5f, 2.0f) / plain, 1.0f, 0.03f) << "channel volume and scale multiply";
}

TEST_F(Loopback, StopSilencesMainSoundAndOneShots) {
    AudioChannel channel;
    channel.SetClip(ToneClip(300, 1.0f));
    channel.SetLoop(true);
    channel.Play();
    channel.PlayOneShot(ToneClip(500, 1.0f));
    ASSERT_GT(Rms(Listen(0.1f)), 0.05f);
    // The main sound loops and the one-shot has 0.9 s left, so the silence below can only come
    // from this call.
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_LT(Rms(Listen(0.1f)), 1e-4f);
}

TEST_F(Loopback, LoopingKeepsSoundingPastTheClipsEnd) {
    AudioChannel looping, once;
    looping.SetClip(ToneClip(400, 0.2f));
    looping.SetLoop(true);
    once.SetClip(ToneClip(700, 0.2f));
    looping.Play();
    once.Play();
    Listen(0.9f);
    // Covers 0.9 to 1.0 s: the 0.2 s loop is in its fifth pass, while the other clip ended at 0.2
    // s.
    const auto late = Listen(0.1f);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_GT(ToneLevel(late, 400), 0.1f);
    EXPECT_LT(ToneLevel(late, 700), 1e-3f);
    // Time is the position within the clip, not the total time played, which is 1 s by now.
    EXPECT_LT(looping.Time(), 0.2f);
}

TEST_F(Loopback, PlayRestartsFromTheBeginning) {
    AudioChannel channel;
    channel.SetClip(ToneClip(400, 2.0f));
    channel.Play();
    Listen(0.5f);
    EXPECT_NEAR(channel.Time(), 0.5f, 0.03f);
    // Without a restart Time would stay near 0.5 s.
    channel.Play();
    EXPECT_LT(channel.Time(), 0.03f);
}

TEST_F(Loopback, AdvanceCapturesTheMixFrameByFrame) {
    AudioChannel channel;
    channel.PlayOneShot(ToneClip(440, 0.3f));
    for (int frame = 0; frame < 30; ++frame) device->Advance(1.0f / 60.0f);
    const auto captured = device->TakeCaptured();
    // 30 frames of 1/60 s make 0.5 s, which is 22050 samples for each of two interleaved sides,
    // 44100 values in all. The slack covers rounding per frame.
    EXPECT_NEAR(static_cast<float>(captured.size()), 0.5f * kRate * 2, 4.0f);
    const auto mono = ToMono(captured);
    EXPECT_GT(Rms(std::span(mono).first(kRate / 4)), 0.05f);
    // The last tenth is 0.4 to 0.5 s, after the 0.3 s tone. The check before it reads the first
    // 0.25 s.
    EXPECT_LT(Rms(std::span(mono).last(kRate / 10)), 1e-4f);
    EXPECT_TRUE(device->TakeCaptured().empty());
}

TEST_F(Loopback, ChannelOutlivingTheDeviceGoesQuiet) {
    AudioChannel channel;
    channel.SetClip(ToneClip(440, 1.0f));
    channel.Play();
    // Destroys the device under a playing channel. The calls that follow must do nothing rather
    // than reach for what is gone.
    device.reset();
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    channel.PlayOneShot(ToneClip(440, 1.0f));
    channel.SetPitch(2.0f);
    EXPECT_FALSE(channel.IsPlaying());
}

}  // namespace
}  // namespace engine::test
