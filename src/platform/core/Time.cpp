/*
 * Answers clock questions from the single TimeState that TimeState::Get creates on first use.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/TimeState.h"

namespace engine {

TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

float Time::deltaTime() {
    auto& s = TimeState::Get();
    // Code called from both kinds of step gets the matching length: 0.02 inside a fixed step, the
    // frame's delta otherwise.
    return s.inFixed ? kFixedStep : s.deltaTime;
}
float Time::unscaledDeltaTime() { return TimeState::Get().unscaledDeltaTime; }
double Time::time() { return TimeState::Get().time; }
double Time::unscaledTime() { return TimeState::Get().unscaledTime; }
float Time::timeScale() { return TimeState::Get().timeScale; }
// Negative scales become 0.
void Time::SetTimeScale(float scale) { TimeState::Get().timeScale = std::max(0.0f, scale); }
uint64_t Time::frameCount() { return TimeState::Get().frameCount; }
bool Time::inFixedStep() { return TimeState::Get().inFixed; }
void Time::Reset() { TimeState::Get() = TimeState{}; }

}  // namespace engine
