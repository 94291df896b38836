/*
 * Polls the back key and, on a press, restores the time scale, clicks and loads the scene the
 * spin-wheel preference selects.
 */
#include "level/PanelCompletedMenuButton.h"

#include "audio/SoundManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

void PanelCompletedMenuButton::Update() {
    if (!Input::BackKeyDown()) return;
    Time::SetTimeScale(1);
    if (auto* sound = SoundManager::instance.get()) sound->PlayButtonSound();
    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) != 1) {
        world().scenes().LoadScene("LevelSelect");
        return;
    }
    // Cleared before leaving, since PauseButton::Awake would otherwise wire the next level as a
    // kid-car ride.
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 0);
    world().scenes().LoadScene("CarSelect");
}
