/*
 * Keeps the settings in the source itself and makes the channel only when Play or PlayOneShot
 * needs it and a device is open. Setters store the value first and pass it on if a channel exists,
 * so earlier settings reach a channel made later. AudioSystem passes the last frame time it was
 * given to the device at the end of each frame.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioChannel* AudioSource::Channel() {
    // Without a device this gives null and tries again on the next call, so a source can begin to
    // sound once a device opens.
    if (!channel_ && AudioDevice::Current()) {
        channel_ = std::make_unique<AudioChannel>();
        channel_->SetClip(clip_);
        channel_->SetLoop(loop_);
        channel_->SetVolume(volume_);
        channel_->SetPitch(pitch_);
    }
    return channel_.get();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (channel_) channel_->SetClip(clip_);
}
void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (channel_) channel_->SetLoop(loop);
}
void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (channel_) channel_->SetVolume(volume);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (channel_) channel_->SetPitch(pitch);
}

void AudioSource::Play() {
    if (auto* c = Channel()) c->Play();
}
void AudioSource::Stop() {
    if (channel_) channel_->Stop();
}
bool AudioSource::isPlaying() const { return channel_ && channel_->IsPlaying(); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;  // an empty clip setting is a content error: nothing to hear
    if (auto* c = Channel()) c->PlayOneShot(clip, volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        // Not reset here, so enabling the source again does not replay the clip. It is set even
        // when no device is open and Play does nothing.
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSystem::EndOfFrame() { device_.Advance(frameTime_); }

}  // namespace engine
