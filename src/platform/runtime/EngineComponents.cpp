/*
 * Calls the engine folders' registration functions one after another, from physics to animation; a
 * new folder's component types stay unknown to scene files until its call is added.
 */
#include "platform/runtime/EngineComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/registry/ScrollerComponents.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterScrollerComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
}

}  // namespace engine
