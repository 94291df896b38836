#pragma once

namespace engine {

// The physics types scene files use: rigid body, colliders, wheel joint, constant force. Called once at start
// by RegisterEngineComponents; a new type of this folder is registered here.
void RegisterPhysicsComponents();

}  // namespace engine
