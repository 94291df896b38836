/*
 * Checks the generated noise picture in two ways. The first test makes a small tile in memory and
 * measures its seams, its range and its alpha. The second loads the picture file through the
 * game's own path and compares sample pixels with a freshly made one, so a file that no longer
 * matches the generator fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Texture.h"
#include "zones/effects/WeatherNoise.h"

using namespace engine;

namespace {

// Rows follow each other with four bytes a pixel: in a picture 64 wide, x 2, y 1, channel 1 is
// byte (64 + 2) * 4 + 1 = 265. The result is an int, so differences can go below zero.
int At(const Picture& p, int x, int y, int channel) {
    return p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(channel)];
}

TEST(WeatherNoiseTest, CloudsTileWithoutASeamAndSpanTheFullRange) {
    const int n = 64;
    Picture p = WeatherNoise::Make(n);
    ASSERT_EQ(p.rgba.size(), static_cast<size_t>(n * n * 4));
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel == 0 ? "large clouds" : "fine clouds");
        // Steps between neighbours inside the tile, and across its edges where it repeats.
        double inside = 0, across = 0;
        int lo = 255, hi = 0;
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b + 1 < n; ++b)
                inside += std::abs(At(p, b, a, channel) - At(p, b + 1, a, channel)) + std::abs(At(p, a, b, channel) - At(p, a, b + 1, channel));
            across += std::abs(At(p, n - 1, a, channel) - At(p, 0, a, channel)) + std::abs(At(p, a, n - 1, channel) - At(p, a, 0, channel));
            for (int b = 0; b < n; ++b) lo = std::min(lo, At(p, b, a, channel)), hi = std::max(hi, At(p, b, a, channel));
        }
        // Each of the n rows and n columns has n - 1 neighbouring pairs, 8064 steps for 64,
        // against 128 steps across the edges.
        inside /= 2.0 * n * (n - 1);
        across /= 2.0 * n;
        // The added 1 leaves room for rounding to whole bytes: with a mean step of 3 inside, the
        // mean across the edges must stay below 7.
        EXPECT_LT(across, inside * 2 + 1) << "a step of " << inside << " inside";
        EXPECT_LE(lo, 2);
        EXPECT_GE(hi, 253);
    }
    for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "opaque, so loading keeps the channels";
}

TEST(WeatherNoiseTest, TheBuildWritesThePictureTheGameLoadsAsAWrappingTexture) {
    auto texture = WeatherNoise::Load();
    ASSERT_NE(texture, nullptr) << "the build writes art/" << WeatherNoise::kResourcePath << ".png";
    EXPECT_TRUE(texture->settings().repeat);
    ASSERT_EQ(texture->width(), WeatherNoise::kSize);
    ASSERT_EQ(texture->height(), WeatherNoise::kSize);
    Picture made = WeatherNoise::Make();
    for (auto [x, y] : {std::pair{0, 0}, {17, 200}, {255, 255}, {128, 3}}) {
        Color c = texture->GetPixel(x, WeatherNoise::kSize - 1 - y);  // the texture counts rows from the bottom
        // The texture gives channels from 0 to 1. Half a byte step of tolerance lets float
        // rounding through but not a neighbouring byte value.
        EXPECT_NEAR(c.r * 255, At(made, x, y, 0), 0.5);
        EXPECT_NEAR(c.g * 255, At(made, x, y, 1), 0.5);
        EXPECT_NEAR(c.b * 255, At(made, x, y, 2), 0.5);
    }
}

}  // namespace
