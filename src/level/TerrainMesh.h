#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

// The ground's drawing, made once from its line (world points, left to right): pieces of quads of
// four corners each (bottom-left, bottom-right, top-right, top-left), each piece with the box it
// covers, so a frame sends only the pieces in view.
struct TerrainPiece {
    engine::Vector2 lo, hi;
    std::vector<engine::Vertex> corners;
};

// Segments of the line per piece: a piece is some tens of metres, a screen shows a few.
constexpr size_t kTerrainSegmentsPerPiece = 32;
constexpr size_t kTerrainFillSegmentsPerBlock = 8;

// The fill: under each block of segments one box down to `bottom` from the block's lowest point,
// and a column under each segment down to that point. A software GPU fills a box far faster than
// tall slivers (which leave no tile of the screen whole to a triangle), and the ground is a third
// of the screen. Texture coordinates follow the world
// (a tile of the picture covers `tile` metres), so the picture repeats across the columns and
// down the slopes as one surface, neither stepped nor sheared. Each piece's coordinates start near
// zero (the picture repeats), so they stay precise on GPUs that interpolate at half precision.
std::vector<TerrainPiece> BuildTerrainFill(const std::vector<engine::Vector2>& line, float bottom, engine::Vector2 tile,
                                           float z, const engine::Vertex& colour);

// The edge strip laid along the line, `above` metres over it and `below` under it, its picture
// repeating along the line's length. Neighbouring quads share their corners, set out along the
// mean of their two segments' normals, so the strip bends at each point without gaps or overlaps.
std::vector<TerrainPiece> BuildTerrainEdge(const std::vector<engine::Vector2>& line, float above, float below,
                                           engine::Vector2 tile, float z, const engine::Vertex& colour);
