#pragma once

namespace engine {

// Makes the engine's own component types known to scene files: each engine folder registers its
// types in its own Register...Components(), and this calls them all. Safe to call again.
void RegisterEngineComponents();

}  // namespace engine
