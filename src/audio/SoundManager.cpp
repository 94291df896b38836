/*
 * Keeps one sound service across scene changes and plays the effects through its audio source.
 * Awake claims the static instance and applies the stored switches. The setters store a switch
 * first and call ApplySwitches after it, because that method reads the preferences back to decide
 * which group is muted.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        // A copy brought by a later scene: the first service stays in charge.
        world().Destroy(gameObject());
        // Leaves before the copy takes over the instance or touches the mutes.
        return;
    }
    instance = ref<SoundManager>();
    if (auto* source = GetComponent<AudioSource>()) effects_ = source->ref<AudioSource>();
    world().DontDestroyOnLoad(gameObject());
    ApplySwitches();
}

void SoundManager::OnDestroy() {
    // A removed copy ends here too, and must not unmute what the surviving service has muted.
    if (instance.get() != this) return;
    // The game is over: the next one hears what its own switches say.
    AudioSource::SetGroupMuted(AudioGroup::Music, false);
    AudioSource::SetGroupMuted(AudioGroup::Effects, false);
}

bool SoundManager::MusicOn() { return PlayerPrefs::GetInt(prefs::MusicOn, 1) != 0; }
bool SoundManager::SoundsOn() { return PlayerPrefs::GetInt(prefs::SoundsOn, 1) != 0; }

void SoundManager::SetMusicOn(bool on) {
    PlayerPrefs::SetInt(prefs::MusicOn, on ? 1 : 0);
    ApplySwitches();
}

void SoundManager::SetSoundsOn(bool on) {
    PlayerPrefs::SetInt(prefs::SoundsOn, on ? 1 : 0);
    ApplySwitches();
}

void SoundManager::ApplySwitches() {
    AudioSource::SetGroupMuted(AudioGroup::Music, !MusicOn());
    AudioSource::SetGroupMuted(AudioGroup::Effects, !SoundsOn());
}

AudioClipPtr SoundManager::Pick(const std::vector<AudioClipPtr>& clips, int index) {
    // With three clips, 0 to 2 pick one; -1 and 3 give null, which OneShot ignores.
    if (index < 0 || static_cast<size_t>(index) >= clips.size()) return nullptr;
    return clips[static_cast<size_t>(index)];
}

void SoundManager::OneShot(const AudioClipPtr& clip, float volumeScale) {
    if (effects_ && clip) effects_->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayBackgroundMusic() {
    // A call while the tune is playing does not start it again.
    if (backgroundMusicPlayer && !backgroundMusicPlayer->isPlaying()) backgroundMusicPlayer->Play();
}

void SoundManager::StopBackgroundMusic() {
    if (backgroundMusicPlayer) backgroundMusicPlayer->Stop();
}
