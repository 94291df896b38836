#pragma once
#include <cstdint>

namespace engine {

// Game time. The time scale is global and outlives scenes; at 0 no fixed step runs and waits in
// seconds and tweens stand still. Inside a fixed step deltaTime() is the step length.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    // A frame longer than this (a stall, a debugger) is cut short so physics never spirals.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedStep; }
    static double time();          // scaled seconds since the world began
    static double unscaledTime();  // real seconds since the world began
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static bool inFixedStep();

private:
    friend class World;
    static void Reset();
};

}  // namespace engine
