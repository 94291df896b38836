#pragma once
#include <cstdint>

namespace engine {

// The clock the world advances; read through Time.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedAccumulator = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixed = false;
    static TimeState& Get();
};

}  // namespace engine
