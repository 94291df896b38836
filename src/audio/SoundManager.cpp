/*
 * Keeps one sound service alive across scenes, with effects and music on separate sources. Awake
 * settles which copy stays and finds the effects source that OneShot plays through.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

using namespace engine;

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        // A copy brought by a later scene: the first service stays in charge.
        world().Destroy(gameObject());
        return;
    }
    instance = ref<SoundManager>();
    // Without an AudioSource on this object effects_ stays empty, and OneShot plays nothing.
    if (auto* source = GetComponent<AudioSource>()) effects_ = source->ref<AudioSource>();
    world().DontDestroyOnLoad(gameObject());
}

AudioClipPtr SoundManager::Pick(const std::vector<AudioClipPtr>& clips, int index) {
    // With three clips, 0 to 2 select one, while -1 and 3 give null, which OneShot ignores.
    if (index < 0 || static_cast<size_t>(index) >= clips.size()) return nullptr;
    return clips[static_cast<size_t>(index)];
}

void SoundManager::OneShot(const AudioClipPtr& clip, float volumeScale) {
    if (effects_ && clip) effects_->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayBackgroundMusic() {
    // The check keeps a repeated call from starting the music again.
    if (backgroundMusicPlayer && !backgroundMusicPlayer->isPlaying()) backgroundMusicPlayer->Play();
}

void SoundManager::StopBackgroundMusic() {
    if (backgroundMusicPlayer) backgroundMusicPlayer->Stop();
}
