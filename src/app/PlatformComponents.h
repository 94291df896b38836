#pragma once

// Makes the engine's own component types (physics, sound, pictures, UI) known to scene files.
void RegisterPlatformComponents();
