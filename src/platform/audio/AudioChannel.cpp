/*
 * Plays one main sound and a pool of overlapping one-shots through voices made by the device's
 * back end. NewVoice creates voices on first need, and they are then kept and reused until the
 * channel dies or LoseDevice drops them. Volume and pitch live in the channel, so setters work
 * without a voice; they are passed to existing voices at once and to others when a sound starts.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace engine {

AudioChannel::AudioChannel() : device_(AudioDevice::Current()) {
    if (device_) device_->Attach(this);
}

AudioChannel::AudioChannel(AudioDevice& device) : device_(&device) { device_->Attach(this); }

AudioChannel::~AudioChannel() {
    // The voices come from the device's back end, so they go before the channel detaches.
    main_.reset();
    oneShots_.clear();
    if (device_) device_->Detach(this);
}

// Clip, loop, volume and pitch survive, so a later Play can carry on through another device.
void AudioChannel::LoseDevice() {
    main_.reset();
    oneShots_.clear();
    device_ = nullptr;
}

std::unique_ptr<AudioVoice> AudioChannel::NewVoice() {
    // A channel without a device joins the one now open, if there is one, and attaches so that it
    // hears of its closing.
    if (!device_ && AudioDevice::Current()) {
        device_ = AudioDevice::Current();
        device_->Attach(this);
    }
    if (!device_) return nullptr;
    auto voice = device_->Backend().CreateVoice();
    // Logged once per channel, however many sounds are dropped later.
    if (!voice && !toldOutOfVoices_) {
        Log::Write("Audio: out of voices; a sound was dropped");
        toldOutOfVoices_ = true;
    }
    if (voice) voice->SetPitch(pitch_);
    return voice;
}

void AudioChannel::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // The voice is only stopped, not released; the new clip waits for Play.
    if (main_) main_->Stop();
    clip_ = std::move(clip);
}

void AudioChannel::SetLoop(bool loop) {
    loop_ = loop;
    if (main_) main_->SetLooping(loop);
}

void AudioChannel::SetVolume(float volume) {
    // Clamping would let NaN through, so non-finite values are caught first and become silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, kMaxVolume) : 0.0f;
    if (main_) main_->SetGain(volume_);
    // The cap applies to the product too: volume 10 with scale 2 plays at 16, not 20.
    for (auto& shot : oneShots_) shot.voice->SetGain(std::min(volume_ * shot.volumeScale, kMaxVolume));
}

void AudioChannel::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    if (main_) main_->SetPitch(pitch_);
    for (auto& shot : oneShots_) shot.voice->SetPitch(pitch_);
}

void AudioChannel::Play() {
    if (!clip_) {
        if (main_) main_->Stop();
        return;
    }
    if (!main_) main_ = NewVoice();
    if (!main_) return;
    main_->SetGain(volume_);
    main_->SetPitch(pitch_);
    main_->Start(clip_, loop_);
}

void AudioChannel::Stop() {
    if (main_) main_->Stop();
    for (auto& shot : oneShots_) shot.voice->Stop();
}

bool AudioChannel::IsPlaying() const { return (main_ && main_->IsPlaying()) || SoundingOneShots() > 0; }

float AudioChannel::Time() const { return main_ && main_->IsPlaying() ? main_->Position() : 0.0f; }

int AudioChannel::SoundingOneShots() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [](const OneShot& shot) { return shot.voice->IsPlaying(); }));
}

void AudioChannel::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || clip->Frames() == 0) return;
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;

    // Looks for a voice in three steps: an idle one, a new one while under the limit, then the one
    // started longest ago. The last step also applies below the limit when the back end has no
    // voice to give; with no one-shot voice at all, the sound is dropped.
    OneShot* slot = nullptr;
    for (auto& shot : oneShots_)
        if (!shot.voice->IsPlaying()) {
            slot = &shot;
            break;
        }
    if (!slot && oneShots_.size() < kMaxOneShots) {
        if (auto voice = NewVoice()) slot = &oneShots_.emplace_back(OneShot{std::move(voice)});
    }
    if (!slot && !oneShots_.empty()) {
        slot = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                                  [](const OneShot& a, const OneShot& b) { return a.startedAt < b.startedAt; });
    }
    if (!slot) return;

    slot->volumeScale = volumeScale;
    // A running count rather than a clock, so no two starts tie.
    slot->startedAt = ++oneShotCount_;
    slot->voice->SetGain(std::min(volume_ * volumeScale, kMaxVolume));
    slot->voice->SetPitch(pitch_);
    slot->voice->Start(clip, false);
}

}  // namespace engine
