#pragma once

namespace engine {

// The drawing types scene files use: sprite renderer and camera. Called once at start
// by RegisterEngineComponents; a new type of this folder is registered here.
void RegisterRenderComponents();

}  // namespace engine
