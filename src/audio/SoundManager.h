#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

// The one long-lived sound service: effect one-shots on its own audio source and the menu music on
// a second source. The first service created survives every scene change; later copies remove
// themselves.
//
// Two switches for grown-ups (the parents page) quieten the game: music off silences the menu
// tune, sounds off every other sound, the trucks' engines too. Both take effect at once and are
// stored ("MusicOn", "SoundsOn": 1 on, 0 off, on when never set), so they hold across starts.
class SoundManager : public engine::Component {
public:
    static engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> backgroundMusicPlayer;
    engine::AudioClipPtr buttonSound;
    engine::AudioClipPtr coinSound;
    std::vector<engine::AudioClipPtr> monsterTruckHorns;  // element 0 for truck 1
    std::vector<engine::AudioClipPtr> kidCarsHorns;       // element 0 for kid car 1
    engine::AudioClipPtr fallSound;
    engine::AudioClipPtr jumpSound;
    engine::AudioClipPtr obstacleSound;
    engine::AudioClipPtr coin10Sound;
    engine::AudioClipPtr slideSound;
    engine::AudioClipPtr unlockSound;
    engine::AudioClipPtr clappingSound;
    engine::AudioClipPtr fireworksSound;
    engine::AudioClipPtr baloonSound;
    engine::AudioClipPtr spinWheelSound;
    engine::AudioClipPtr carEnlargeSound;

    void Awake() override;
    void OnDestroy() override;

    static bool MusicOn();
    static bool SoundsOn();
    static void SetMusicOn(bool on);
    static void SetSoundsOn(bool on);
    // Makes the sound heard follow the stored switches.
    static void ApplySwitches();

    void PlayButtonSound() { OneShot(buttonSound); }
    void PlayCoinSound() { OneShot(coinSound); }
    void PlayCoin10Sound() { OneShot(coin10Sound); }
    void PlayBaloonSound() { OneShot(baloonSound); }
    void PlayObstacleSound() { OneShot(obstacleSound); }
    void PlayJumpSound() { OneShot(jumpSound); }
    void PlayFallSound(float intensity) { OneShot(fallSound, intensity); }
    void PlayMonsterTruckHorn(int truckNo) { OneShot(Pick(monsterTruckHorns, truckNo)); }
    void PlayKidCarHorn(int carNo) { OneShot(Pick(kidCarsHorns, carNo)); }
    void PlaySlideSound() { OneShot(slideSound); }
    void PlaySpinWheelSound() { OneShot(spinWheelSound); }
    void PlayCarEnlargeSound() { OneShot(carEnlargeSound); }
    void PlayFireworksSound() { OneShot(fireworksSound); }
    void PlayClappingSound() { OneShot(clappingSound); }
    void PlayUnlockSound() { OneShot(unlockSound); }
    void PlayBackgroundMusic();
    void StopBackgroundMusic();

    engine::AudioSource* effectsSource() const { return effects_.get(); }

private:
    // A number outside the list plays nothing rather than another clip.
    static engine::AudioClipPtr Pick(const std::vector<engine::AudioClipPtr>& clips, int index);
    void OneShot(const engine::AudioClipPtr& clip, float volumeScale = 1.0f);
    engine::Ref<engine::AudioSource> effects_;
};
