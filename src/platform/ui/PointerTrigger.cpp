/*
 * Silences the three pointer events by clearing the ordinary and persistent listeners of each.
 */
#include "platform/ui/PointerTrigger.h"

namespace engine {

void PointerTrigger::RemoveAllTriggers() {
    for (auto* e : {&onPointerDown, &onPointerUp, &onPointerClick}) {
        e->RemoveAllListeners();
        e->RemovePersistentListeners();
    }
}

}  // namespace engine
