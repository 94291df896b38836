/*
 * Flips a component's enabled flag and passes routine calls to its world's runner.
 */
#include "platform/core/Component.h"

#include "platform/core/LiveChanges.h"
#include "platform/core/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so enabled() already gives the new state during that call.
    enabled_ = enabled;
    LiveChanges::Note();
    world().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().routines().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAll(*this); }

}  // namespace engine
