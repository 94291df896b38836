#pragma once
#include <cstdint>

namespace engine {

// Real time between frames, for a program that draws in a window as fast as it may.
class FrameClock {
public:
    FrameClock();
    // Seconds since the last tick (or since the clock was made).
    float Tick();

private:
    uint64_t last_;
};

}  // namespace engine
