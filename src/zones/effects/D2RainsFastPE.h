#pragma once
#include "zones/effects/RainEffect.h"

// A cheaper rain for scenes that place it on a camera themselves; no zone drives it.
class D2RainsFastPE : public RainEffect {};
