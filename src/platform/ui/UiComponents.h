#pragma once

namespace engine {

// The UI types scene files use: canvas, rect transform, image, text, button, toggle, pointer trigger. Called once at start
// by RegisterEngineComponents; a new type of this folder is registered here.
void RegisterUiComponents();

}  // namespace engine
