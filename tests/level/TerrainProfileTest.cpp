/*
 * Builds terrain profiles from short JSON lists of pieces and checks the points that come out.
 * Each piece starts where the one before it ended, in x and in height, and a wall closes the line
 * at both ends. SurfaceAt then gives the height at an x, and no value beyond the ends. Malformed
 * lists must throw a ContentError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/TerrainProfile.h"
#include "platform/content/ContentError.h"

TEST(TerrainProfileTest, PiecesFollowOneAnotherBetweenTwoWalls) {
    auto t = BuildTerrainProfile(nlohmann::json::parse(R"([{"flat": 10}, {"hills": 20, "height": 2, "wavelength": 20},
        {"slope": 5, "rise": 3}, {"ramp": 4, "height": 1}, {"drop": 3}, {"flat": 6}])"),
                                 -5);
    ASSERT_GE(t.points.size(), 8u);
    EXPECT_EQ(t.points.front().x, -5);
    EXPECT_GT(t.points.front().y, 5);  // the wall behind the start
    EXPECT_GT(t.points.back().y, t.points[t.points.size() - 2].y + 5);
    for (size_t i = 1; i < t.points.size(); ++i) EXPECT_GE(t.points[i].x, t.points[i - 1].x);  // left to right
    // The hill's top is halfway along it at its full height.
    bool top = false;
    for (auto p : t.points) top |= std::fabs(p.x - 15) < 0.01f && std::fabs(p.y - 2) < 0.01f;
    EXPECT_TRUE(top);
    // The lengths add up from the start at -5 to 40.8; the ramp and the drop together take 4.8,
    // though the ramp asks for 4.
    EXPECT_NEAR(t.endX, -5 + 10 + 20 + 5 + 4.6f + 0.2f + 6, 1e-3f);
    EXPECT_NEAR(t.points[t.points.size() - 2].y, 0, 1e-4f);  // 3 up, 3 down
}

TEST(TerrainProfileTest, MistakesNameThePiece) {
    for (const char* bad : {"[]", R"([{"flat": 3}, {"hills": 5}])", R"([{"hills": 5, "height": 1, "wavelength": 0}])", R"([{"wobble": 1}])"})
        EXPECT_THROW(BuildTerrainProfile(nlohmann::json::parse(bad), 0), engine::ContentError) << bad;
}

TEST(TerrainProfileTest, TheSurfaceIsFoundAnywhereAlongTheTrack) {
    auto t = BuildTerrainProfile(nlohmann::json::parse(R"([{"flat": 10}, {"slope": 10, "rise": 2}, {"drop": 1}, {"flat": 5}])"), 0);
    EXPECT_FLOAT_EQ(*t.SurfaceAt(5), 0);
    EXPECT_FLOAT_EQ(*t.SurfaceAt(15), 1);
    // The slope's end and the drop's start meet at x = 20, and the upper height wins.
    EXPECT_FLOAT_EQ(*t.SurfaceAt(20), 2);  // the top of the ledge
    EXPECT_NEAR(*t.SurfaceAt(22), 1, 1e-5f);
    EXPECT_GT(*t.SurfaceAt(0), 5);  // the wall behind the start
    EXPECT_FALSE(t.SurfaceAt(-1));
    EXPECT_FALSE(t.SurfaceAt(t.endX + 1));
}
