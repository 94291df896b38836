#include "menus/ParentalGateDoor.h"

#include "audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace menus {

void OpenThroughParentalGate(const std::string& what, const std::function<void()>& /*open*/) {
    engine::Log::Write("'" + what + "' waits for the parental gate; nothing is opened");
}

}  // namespace menus

void GatedAction::Request() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayButtonSound();  // every tap clicks
    menus::OpenThroughParentalGate(gameObject().name(), [self = ref<GatedAction>()] {
        if (GatedAction* action = self.get()) action->onPassed.Invoke();
    });
}
