#pragma once
#include "platform/audio/SoundRecipe.h"

namespace engine {

// The loudness shape of a tone: a straight attack, an exponential fall to the sustain
// level, held until `hold`, then a straight release. Straight ends matter for loops: a
// release and an attack of the same length overlapping at the seam add up to a constant.
class Envelope {
public:
    explicit Envelope(const ToneSettings& tone);
    float At(float seconds) const;
    float Length() const { return hold_ + release_; }

private:
    float Held(float seconds) const;
    float attack_, decay_, sustain_, hold_, release_;
};

}  // namespace engine
