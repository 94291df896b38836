/*
 * Plays one clip at a time through an OpenAL source that it receives in the constructor and
 * deletes in the destructor. Start asks the back end for the clip's shared buffer and attaches it.
 * The back end must outlive the voice, since the voice keeps a reference to it and the source
 * lives in its context.
 */
#include "platform/audio/OpenAlVoice.h"

#include <AL/al.h>

#include "platform/audio/OpenAlBackend.h"

namespace engine {

// Loud one-shots (a hard landing plays at twice the volume) need gains above 1, which
// OpenAL caps at the source's maximum gain, 1 unless raised.
constexpr float kMaxSourceGain = 16.0f;

OpenAlVoice::OpenAlVoice(OpenAlBackend& backend, unsigned int source) : backend_(backend), source_(source) {
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source_, AL_MAX_GAIN, kMaxSourceGain);
}

OpenAlVoice::~OpenAlVoice() {
    alSourceStop(source_);
    // OpenAL refuses to delete a buffer that is still attached to a source, so the buffer is let
    // go first.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
}

void OpenAlVoice::Start(const AudioClipPtr& clip, bool loop) {
    // OpenAL does not allow a playing source to change its buffer, so it is stopped first.
    alSourceStop(source_);
    const unsigned int buffer = clip && clip->Frames() > 0 ? backend_.BufferFor(clip) : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    // Replaced only after the source has switched buffers. Until then the old clip stays held, so
    // the clean-up inside BufferFor cannot try to delete a buffer this source still uses.
    clip_ = buffer ? clip : nullptr;
    if (!buffer) return;
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source_);
}

void OpenAlVoice::Stop() { alSourceStop(source_); }

bool OpenAlVoice::IsPlaying() const {
    // This value stands if the query fails, so the voice then counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlVoice::SetGain(float gain) { alSourcef(source_, AL_GAIN, gain); }
void OpenAlVoice::SetPitch(float pitch) { alSourcef(source_, AL_PITCH, pitch); }
void OpenAlVoice::SetLooping(bool loop) { alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }

float OpenAlVoice::Position() const {
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace engine
