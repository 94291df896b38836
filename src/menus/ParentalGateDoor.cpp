/*
 * Finds the parental gate of the current scene at each call, keeping no pointer to it between
 * scenes, and hands it the action to run once passed.
 */
#include "menus/ParentalGateDoor.h"

#include "audio/SoundManager.h"
#include "parents/ParentalGate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace menus {
namespace {
// Null when there is no current world or its scene has no gate; both callers test for it.
ParentalGate* SceneGate() {
    World* world = World::current();
    return world ? ParentalGate::InScene(*world) : nullptr;
}
}  // namespace

void OpenThroughParentalGate(const std::string& what, const std::function<void()>& open) {
    ParentalGate* gate = SceneGate();
    if (!gate) {
        Log::Write("No parental gate in this scene for '" + what + "'; nothing is opened");
        return;
    }
    gate->Ask(open);
}

bool CloseParentalGate() {
    ParentalGate* gate = SceneGate();
    // False tells the caller that the back key is still unused.
    if (!gate || !gate->showing()) return false;
    gate->Close();
    return true;
}

}  // namespace menus

void GatedAction::Request() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayButtonSound();  // every tap clicks
    // The answer may come after this button is destroyed, so the action goes through a reference
    // and then does nothing.
    menus::OpenThroughParentalGate(gameObject().name(), [self = ref<GatedAction>()] {
        if (GatedAction* action = self.get()) action->onPassed.Invoke();
    });
}
