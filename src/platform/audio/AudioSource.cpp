/*
 * Keeps a source's settings in the component and passes them to a channel that is made only when
 * something is first played with a device open. Setters store the value first and forward it if
 * the channel exists, so settings made earlier are not lost. Mute switches are shared by group,
 * and a list of live sources lets a switch reach them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Groups {
    bool muted[2] = {false, false};
    std::vector<AudioSource*> live;  // every source, so a switch reaches those already playing
};
Groups& AllGroups() {
    static Groups g;
    return g;
}
}  // namespace

AudioSource::AudioSource() { AllGroups().live.push_back(this); }
// Leaves the list, since SetGroupMuted follows its raw pointers.
AudioSource::~AudioSource() {
    auto& live = AllGroups().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float AudioSource::HeardVolume() const { return GroupMuted(group) ? 0.0f : volume_; }

void AudioSource::SetGroupMuted(AudioGroup group, bool muted) {
    AllGroups().muted[static_cast<int>(group)] = muted;
    for (AudioSource* source : AllGroups().live)
        if (source->group == group && source->channel_) source->channel_->SetVolume(source->HeardVolume());
}

bool AudioSource::GroupMuted(AudioGroup group) { return AllGroups().muted[static_cast<int>(group)]; }

AudioChannel* AudioSource::Channel() {
    if (!channel_ && AudioDevice::Current()) {
        channel_ = std::make_unique<AudioChannel>();
        channel_->SetClip(clip_);
        channel_->SetLoop(loop_);
        // The heard volume, not volume_: a source first played in a muted group starts at 0, and
        // unmuting restores its own volume.
        channel_->SetVolume(HeardVolume());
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
    if (channel_) channel_->SetVolume(HeardVolume());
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

// Starts by itself at the first enabling only; after a disable, which stops the sound, enabling
// again stays quiet until Play is called.
void AudioSource::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSystem::EndOfFrame() { device_.Advance(frameTime_); }

}  // namespace engine
