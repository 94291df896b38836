#pragma once

// Makes the sound service known to scene files.
void RegisterSoundManagerComponents();
