#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class AudioChannel;

// What a source plays, for the players' switches: music, or every other sound (effects, engines).
enum class AudioGroup { Effects, Music };

// A sound source on a scene object: one clip with loop, volume and pitch, plus one-shots that
// overlay each other. It plays on the process's audio device; with none it stays silent. A group
// that is muted silences its sources at once, sounds already playing too; they go on in silence,
// so they are heard again from where they are when the group is unmuted.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool playOnAwake = false;
    AudioGroup group = AudioGroup::Effects;  // set before it first plays

    static void SetGroupMuted(AudioGroup group, bool muted);
    static bool GroupMuted(AudioGroup group);

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioChannel* Channel();
    float HeardVolume() const;  // its volume, or silence while its group is muted
    std::unique_ptr<AudioChannel> channel_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool autoPlayed_ = false;
};

class AudioDevice;

// Moves the device's clock on with the real frame time (sound does not pause with game time).
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(AudioDevice& device) : device_(device) {}
    void SetFrameTime(float dt) { frameTime_ = dt; }
    void EndOfFrame() override;

private:
    AudioDevice& device_;
    float frameTime_ = 1.0f / 60.0f;
};

}  // namespace engine
