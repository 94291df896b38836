/*
 * Ties AudioSource to the names that content uses for its settings and operations.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

namespace engine {

void RegisterAudioComponents() {
    // Clip, loop, volume and pitch go through setters so that a change also reaches an existing
    // channel; playOnAwake and group are plain members.
    Registry::Get()
        .Add<AudioSource>("AudioSource")
        .Property("clip", &AudioSource::SetClip)
        .Property("loop", &AudioSource::SetLoop)
        .Property("volume", &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::SetPitch)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Enum("group", &AudioSource::group, {{"Effects", AudioGroup::Effects}, {"Music", AudioGroup::Music}})
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
