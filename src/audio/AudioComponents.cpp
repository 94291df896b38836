/*
 * Ties text names to the members of SoundManager, so that scene files can fill in its clips and
 * music player and name some of its methods.
 */
#include "audio/AudioComponents.h"

#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

using namespace engine;

// Called from RegisterGameComponents, whose flag keeps it to one run there; it has no guard of its
// own.
void RegisterSoundManagerComponents() {
    // The strings are the names content has to use, including the spelling "baloonSound", so
    // changing one breaks scene files that mention it. The methods offered as operations all take
    // no argument, while those needing a number or an intensity are left to C++ callers.
    Registry::Get()
        .Add<SoundManager>("SoundManager")
        .Field("backgroundMusicPlayer", &SoundManager::backgroundMusicPlayer)
        .Field("buttonSound", &SoundManager::buttonSound)
        .Field("coinSound", &SoundManager::coinSound)
        .Field("monsterTruckHorns", &SoundManager::monsterTruckHorns)
        .Field("kidCarsHorns", &SoundManager::kidCarsHorns)
        .Field("fallSound", &SoundManager::fallSound)
        .Field("jumpSound", &SoundManager::jumpSound)
        .Field("obstacleSound", &SoundManager::obstacleSound)
        .Field("coin10Sound", &SoundManager::coin10Sound)
        .Field("slideSound", &SoundManager::slideSound)
        .Field("unlockSound", &SoundManager::unlockSound)
        .Field("clappingSound", &SoundManager::clappingSound)
        .Field("fireworksSound", &SoundManager::fireworksSound)
        .Field("baloonSound", &SoundManager::baloonSound)
        .Field("spinWheelSound", &SoundManager::spinWheelSound)
        .Field("carEnlargeSound", &SoundManager::carEnlargeSound)
        .Operation("PlayButtonSound", &SoundManager::PlayButtonSound)
        .Operation("PlayCoinSound", &SoundManager::PlayCoinSound)
        .Operation("PlaySlideSound", &SoundManager::PlaySlideSound)
        .Operation("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic)
        .Operation("StopBackgroundMusic", &SoundManager::StopBackgroundMusic);
}
