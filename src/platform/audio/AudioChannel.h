#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioDevice;
class AudioVoice;

// A place sounds come from: a main sound (clip, loop, Play, Stop) and any number of
// one-shots laid over it. Volume and pitch apply to everything on the channel at once,
// including sounds already playing.
//
// One-shots never cut each other off: each gets its own voice, up to kMaxOneShots at a
// time per channel; only past that does the oldest one make room.
class AudioChannel {
public:
    static constexpr int kMaxOneShots = 16;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;
    static constexpr float kMaxVolume = 16.0f;

    // Plays through the device open when it first needs a voice; with none it is mute.
    // If that device closes, the channel goes mute and may later play through the next one.
    AudioChannel();
    explicit AudioChannel(AudioDevice& device);
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // A new clip stops the main sound; the same clip again changes nothing.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    void SetVolume(float volume);  // 0..16, 1 is the clip as made
    float Volume() const { return volume_; }
    void SetPitch(float pitch);    // 0.01..10; 2 plays twice as fast and an octave up
    float Pitch() const { return pitch_; }

    // Starts the main clip from its beginning (restarting it if it was playing).
    void Play();
    // Silences the main sound and every one-shot.
    void Stop();
    // The main sound or any one-shot is still sounding.
    bool IsPlaying() const;
    // Seconds into the main clip, 0 when stopped.
    float Time() const;

    // Plays clip once over whatever is sounding, at Volume() × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    int SoundingOneShots() const;

private:
    friend class AudioDevice;
    void LoseDevice();
    std::unique_ptr<AudioVoice> NewVoice();

    struct OneShot {
        std::unique_ptr<AudioVoice> voice;
        float volumeScale = 1.0f;
        uint64_t startedAt = 0;  // order of starting, to find the oldest
    };

    AudioDevice* device_ = nullptr;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    std::unique_ptr<AudioVoice> main_;
    std::vector<OneShot> oneShots_;
    uint64_t oneShotCount_ = 0;
    bool toldOutOfVoices_ = false;
};

}  // namespace engine
