#pragma once
#include "app/CommandLine.h"

// Everything one game leaves in the process that the next must not find, put right in one place
// that every new game calls, so that each starts as the program does. The platform, opened first,
// has started the engine's services afresh (preferences from this game's data folder, no usage
// events, no quit asked, no frame rate, nothing cached); this does the game's own: no shared
// progress record, no sound service yet, a parental gate with no wrong answers counted, the test track's vehicle as the options ask, and the
// random draws from the run's seed.
void NewGame(const Options& options);
