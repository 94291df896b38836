/*
 * Measures real seconds between calls by dividing the advance of SDL's performance counter by its
 * frequency; each tick starts the next span.
 */
#include "platform/services/FrameClock.h"

#include <SDL.h>

namespace engine {

FrameClock::FrameClock() : last_(SDL_GetPerformanceCounter()) {}

float FrameClock::Tick() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return static_cast<float>(seconds);
}

}  // namespace engine
