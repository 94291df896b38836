/*
 * Ties a Toggle to one of two stored sound settings: Awake shows the setting, and each later
 * change goes through Flipped.
 */
#include "parents/SoundSwitch.h"

#include "audio/SoundManager.h"
#include "parents/SidePage.h"
#include "platform/core/Log.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void SoundSwitch::Awake() {
    auto* toggle = GetComponent<Toggle>();
    if (!toggle) {
        Log::Write("SoundSwitch on '" + gameObject().name() + "' has no Toggle");
        return;
    }
    // Set without notifying, so showing the stored state does not count as a flip.
    toggle->SetIsOnWithoutNotify(sound == Sound::Music ? SoundManager::MusicOn() : SoundManager::SoundsOn());
    toggle->onValueChanged.AddListener([self = ref<SoundSwitch>()](bool on) {
        if (SoundSwitch* s = self.get()) s->Flipped(on);
    });
}

// The setting changes before the click, so switching Sounds on is heard and switching it off is
// not.
void SoundSwitch::Flipped(bool on) {
    if (sound == Sound::Music)
        SoundManager::SetMusicOn(on);
    else
        SoundManager::SetSoundsOn(on);
    parents::PlayButtonSound();  // heard only while the sounds are on
}
