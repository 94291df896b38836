// The silent output: chosen when there is no sound device, and keeping sounds' time on
// the game's clock so that headless runs behave like real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "AudioTestClips.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace engine::test {
namespace {

// Checks which output a device ends up with and how sounds keep time on it. With the silent
// output, Advance moves the sounds on by game time, so the tests step in fixed 20 ms frames and
// ask the channels what still sounds. Only one device may exist at a time, so each test owns its
// device as a local and frees it on leaving. The log is shared too, and is cleared before its
// lines are counted.
constexpr float kFrame = 0.02f;

void AdvanceFrames(AudioDevice& device, int frames) {
    for (int i = 0; i < frames; ++i) device.Advance(kFrame);
}

TEST(SilentOutput, ChosenWithOneLogLineWhenTheDeviceCannotOpen) {
    Log::Clear();
    AudioDevice device(AudioDeviceOptions{.output = AudioOutput::SoundCard, .deviceName = "Bone Rally test: no such device"});
    EXPECT_EQ(device.Output(), AudioOutput::Silent);
    EXPECT_EQ(Log::Count("no sound device could be opened"), 1u);
    EXPECT_EQ(Log::Lines().size(), 1u);
    // The silent output mixes nothing, so asking it for samples is an error.
    EXPECT_THROW(device.RenderSamples(16), std::logic_error);
}

TEST(SoundCardOutput, OpensOpenAlsOutputAndPlaysOnTheWallClock) {
    // Under CTest OpenAL's output is its null driver, which mixes in real time into nothing.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Skipped elsewhere, since the result would depend on the machine's own sound hardware. The
    // null check must come first: a std::string cannot be built from a null pointer.
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    AudioDevice device(AudioOutput::SoundCard);
    ASSERT_EQ(device.Output(), AudioOutput::SoundCard);
    AudioChannel channel;
    channel.SetVolume(0.0f);
    channel.SetClip(ToneClip(440, 5.0f));
    channel.Play();
    // 500 frames are 10 s of game time, twice the clip's 5 s, yet hardly any real time passes. A
    // sound kept on game time would have ended.
    AdvanceFrames(device, 500);  // game time alone does not move a real device
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(SilentOutput, AskedForItSaysNothing) {
    Log::Clear();
    AudioDevice device(AudioOutput::Silent);
    EXPECT_EQ(device.Output(), AudioOutput::Silent);
    // Silence that was asked for is not a failure, so nothing is logged.
    EXPECT_TRUE(Log::Lines().empty());
}

TEST(SilentOutput, OnlyOneDeviceAtATime) {
    AudioDevice first(AudioOutput::Silent);
    EXPECT_THROW(AudioDevice(AudioOutput::Silent), std::logic_error);
    // The failed attempt must leave the first device in place as the current one.
    EXPECT_EQ(AudioDevice::Current(), &first);
}

TEST(SilentOutput, IsPlayingFollowsTheClipOnGameTime) {
    AudioDevice device(AudioOutput::Silent);
    const auto halfSecond = ToneClip(440, 0.5f);
    struct Case {
        float pitch;
        bool loop;
        // The clip lasts 0.5 s divided by the pitch: 25 frames at pitch 1, 12.5 at 2 and 50 at
        // 0.5. Each count stops just short of that, and two more frames pass the end without
        // landing exactly on it.
        int framesStillPlaying;  // of 20 ms
    };
    for (const Case& c : {Case{1.0f, false, 24}, Case{2.0f, false, 12}, Case{0.5f, false, 49}}) {
        AudioChannel channel;
        channel.SetClip(halfSecond);
        channel.SetPitch(c.pitch);
        channel.Play();
        AdvanceFrames(device, c.framesStillPlaying);
        EXPECT_TRUE(channel.IsPlaying()) << "pitch " << c.pitch;
        AdvanceFrames(device, 2);
        EXPECT_FALSE(channel.IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST(SilentOutput, LoopsAndOneShotsKeepTime) {
    AudioDevice device(AudioOutput::Silent);
    AudioChannel channel;
    channel.SetClip(ToneClip(440, 0.5f));
    channel.SetLoop(true);
    channel.Play();
    channel.PlayOneShot(ToneClip(440, 0.3f));
    channel.PlayOneShot(ToneClip(440, 0.6f));
    AdvanceFrames(device, 20);  // 0.4 s
    // The 0.3 s one-shot is over, the 0.6 s one is not.
    EXPECT_EQ(channel.SoundingOneShots(), 1);
    AdvanceFrames(device, 15);  // 0.7 s
    EXPECT_EQ(channel.SoundingOneShots(), 0);
    EXPECT_TRUE(channel.IsPlaying());
    // 0.7 s into a 0.5 s loop is 0.2 s into its second pass.
    EXPECT_NEAR(channel.Time(), 0.2f, 1e-3f);
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(SilentOutput, ChannelWithoutAnyDeviceIsMuteUntilOneOpens) {
    // A device left open by an earlier test would make the rest of this one meaningless.
    ASSERT_EQ(AudioDevice::Current(), nullptr);
    AudioChannel channel;
    channel.SetClip(ToneClip(440, 0.5f));
    channel.Play();
    channel.PlayOneShot(ToneClip(440, 0.5f));
    EXPECT_FALSE(channel.IsPlaying());
    AudioDevice device(AudioOutput::Silent);
    // The clip set before there was a device is still there, so Play is enough.
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
}

}  // namespace
}  // namespace engine::test
