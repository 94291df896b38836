#pragma once
#include "platform/audio/AudioClip.h"

namespace engine {

// One sound at a time, as a back end plays it. A channel owns one voice for its main
// sound and a few more for overlapping one-shots. Internal to the audio library.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    // Starts the clip from its beginning, replacing whatever this voice was playing.
    virtual void Start(const AudioClipPtr& clip, bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLooping(bool loop) = 0;
    virtual float Position() const = 0;  // seconds into the clip
};

}  // namespace engine
