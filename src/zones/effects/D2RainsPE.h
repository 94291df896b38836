#pragma once
#include "zones/effects/RainEffect.h"

// The rain that the rain zones switch on and thicken.
class D2RainsPE : public RainEffect {};
