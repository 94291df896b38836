#pragma once

// Makes every component type known to scene files, the engine's and the game's; the first call
// does it.
void RegisterGameComponents();
