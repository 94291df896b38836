#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/TerrainMesh.h"

using engine::Vector2;
using engine::Vertex;

namespace {

// A line with a climb, a dip and a long flat, longer than one piece.
std::vector<Vector2> Line() {
    std::vector<Vector2> line;
    for (int i = 0; i <= 80; ++i) {
        float x = static_cast<float>(i) * 0.5f;
        line.push_back({x, i < 40 ? 0.12f * x + std::sin(x) : 4.8f});
    }
    return line;
}

bool WholeNumber(float v) { return std::fabs(v - std::round(v)) < 1e-4f; }

// The fill's picture follows the world: at every corner the texture coordinate is the world
// position in tiles (give or take whole tiles, the picture repeats), so neighbouring columns and
// sloped tops meet without steps or shear.
TEST(TerrainMeshTest, TheFillIsMappedByWorldPosition) {
    const Vector2 tile{2.56f, 2.56f};
    Vertex white;
    auto pieces = BuildTerrainFill(Line(), -30, tile, 0, white);
    ASSERT_EQ(pieces.size(), 3u) << "80 segments in pieces of " << kTerrainSegmentsPerPiece;
    for (const TerrainPiece& piece : pieces) {
        ASSERT_FALSE(piece.corners.empty());
        for (const Vertex& v : piece.corners) {
            EXPECT_TRUE(WholeNumber(v.u - v.x / tile.x)) << v.x << ", " << v.u;
            EXPECT_TRUE(WholeNumber(v.v - v.y / tile.y)) << v.y << ", " << v.v;
            EXPECT_LT(std::fabs(v.u), 32.0f) << "coordinates start near zero in every piece";
            EXPECT_TRUE(v.x >= piece.lo.x && v.x <= piece.hi.x && v.y >= piece.lo.y && v.y <= piece.hi.y);
        }
    }
}

// The fill's boxes and columns cover the ground under the line once: their areas add up to the
// area between the line and the bottom, and no corner rises above the line.
TEST(TerrainMeshTest, TheFillCoversTheGroundUnderTheLineOnce) {
    const auto line = Line();
    const float bottom = -30;
    Vertex white;
    double under = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        under += (line[i + 1].x - line[i].x) * ((line[i].y + line[i + 1].y) / 2.0 - bottom);
    double covered = 0;
    for (const TerrainPiece& piece : BuildTerrainFill(line, bottom, {2.56f, 2.56f}, 0, white))
        for (size_t q = 0; q < piece.corners.size(); q += 4) {
            double twice = 0;  // the shoelace over the quad's corners, counter-clockwise
            for (size_t k = 0; k < 4; ++k) {
                const Vertex &a = piece.corners[q + k], &b = piece.corners[q + (k + 1) % 4];
                twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            }
            EXPECT_GE(twice, 0) << "a quad turned over at " << piece.corners[q].x;
            covered += twice / 2;
            for (size_t k = 0; k < 4; ++k) {
                const Vertex& c = piece.corners[q + k];
                auto right = std::lower_bound(line.begin(), line.end(), c.x - 1e-4f, [](Vector2 p, float x) { return p.x < x; });
                ASSERT_NE(right, line.end());
                const Vector2 b = *right, a = right == line.begin() ? b : *(right - 1);
                const float surface = b.x == a.x ? b.y : a.y + (b.y - a.y) * (c.x - a.x) / (b.x - a.x);
                EXPECT_LE(c.y, surface + 1e-4f) << c.x;
            }
        }
    EXPECT_NEAR(covered, under, under * 1e-5);
}

// The edge strip bends at every point of the line: neighbouring quads share their corners, and the
// strip keeps its width above and below the line.
TEST(TerrainMeshTest, TheEdgeStripIsOneJoinedStrip) {
    const auto line = Line();
    Vertex white;
    auto pieces = BuildTerrainEdge(line, 0.2f, 0.44f, {2.56f, 0.64f}, 0, white);
    std::vector<Vertex> quads;
    for (const TerrainPiece& p : pieces) quads.insert(quads.end(), p.corners.begin(), p.corners.end());
    ASSERT_EQ(quads.size(), (line.size() - 1) * 4);
    for (size_t q = 4; q < quads.size(); q += 4) {
        // bottom-left, bottom-right, top-right, top-left: this quad's left edge is the last one's right.
        EXPECT_FLOAT_EQ(quads[q].x, quads[q - 3].x);
        EXPECT_FLOAT_EQ(quads[q].y, quads[q - 3].y);
        EXPECT_FLOAT_EQ(quads[q + 3].x, quads[q - 2].x);
        EXPECT_FLOAT_EQ(quads[q + 3].y, quads[q - 2].y);
        EXPECT_TRUE(WholeNumber(quads[q].u - quads[q - 3].u)) << "the picture runs on along the line";
    }
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const Vertex& top = quads[i * 4 + 3];
        const Vertex& bottom = quads[i * 4];
        float width = std::hypot(top.x - bottom.x, top.y - bottom.y);
        EXPECT_GE(width, 0.64f - 1e-4f) << i;
        EXPECT_LE(width, 2 * 0.64f + 1e-4f) << i;
    }
}

}  // namespace
