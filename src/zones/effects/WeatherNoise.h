#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/PngFile.h"

namespace engine {
class Texture;
}

// The noise picture the weather passes sample, made by the build (tool/MakeWeatherNoise.cpp) into
// the assets as the picture "Noise/Weather". It tiles seamlessly in both directions:
//   red    soft clouds, a few large puffs per tile (fog, sandstorm)
//   green  finer clouds, a second layer that drifts at another speed
//   blue   one random value per pixel, which the rain shaders stretch into streaks
//   alpha  opaque, so loading (which premultiplies) keeps the other channels as they are
class WeatherNoise {
public:
    static constexpr const char* kResourcePath = "Noise/Weather";
    static constexpr int kSize = 256;  // a power of two, so GL ES 2.0 can wrap it

    // The same picture for the same size and seed.
    static engine::Picture Make(int size = kSize, uint32_t seed = 1);

    // The texture at `path` (a picture path), set to wrap at its edges since the passes scroll it
    // across the screen. Null, with the one log line of Resources, when it is missing.
    static std::shared_ptr<engine::Texture> Load(const std::string& path = kResourcePath);
};
