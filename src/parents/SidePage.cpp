/*
 * Holds what the side pages share: the way back to the stored scene and the button and slide
 * sounds, which stay silent when there is no SoundManager.
 */
#include "parents/SidePage.h"

#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

namespace parents {

void ReturnToLastScene(World& world) {
    SceneManager& scenes = world.scenes();
    // Checked before the click, so a second tap makes no sound either.
    if (scenes.loadPending()) return;
    PlayButtonSound();
    std::string last = PlayerPrefs::GetString(prefs::LastScene, prefs::LastSceneDefault);
    // A stored name equal to the active scene would only reload this page, leaving no way out.
    if (scenes.BuildIndexOf(last) < 0 || last == scenes.activeSceneName()) {
        Log::Write("LastScene '" + Log::Excerpt(last) + "' is no scene to go back to; going to " + prefs::LastSceneDefault);
        last = prefs::LastSceneDefault;
    }
    scenes.LoadScene(last);
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayButtonSound();
}

void PlaySlideSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySlideSound();
}

}  // namespace parents
