/*
 * Turns a terrain line into coloured, textured quads, cut into pieces of at most
 * kTerrainSegmentsPerPiece segments. Both builders walk the line in the same strides, and
 * neighbouring pieces share the point where they meet, so no segment is left out between them. The
 * points must run left to right: the normals and the corner order rest on that direction.
 */
#include "level/TerrainMesh.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vertex;

namespace {

Vertex At(Vector2 p, float z, float u, float v, const Vertex& colour) {
    Vertex out = colour;
    out.x = p.x, out.y = p.y, out.z = z;
    out.u = u, out.v = v;
    return out;
}

void Grow(TerrainPiece& piece, Vector2 p) {
    if (piece.corners.empty()) piece.lo = piece.hi = p;
    piece.lo = {std::min(piece.lo.x, p.x), std::min(piece.lo.y, p.y)};
    piece.hi = {std::max(piece.hi.x, p.x), std::max(piece.hi.y, p.y)};
}

// Turns the segment a quarter to the left, so that a line running right gets a normal pointing up:
// (0, 0) to (3, 4) gives (-0.8, 0.6). Two points in one place have no direction and get straight
// up, which avoids dividing by zero.
Vector2 Normal(Vector2 a, Vector2 b) {
    Vector2 d = b - a;
    float length = d.magnitude();
    return length < 1e-6f ? Vector2{0, 1} : Vector2{-d.y / length, d.x / length};
}

}  // namespace

std::vector<TerrainPiece> BuildTerrainFill(const std::vector<Vector2>& line, float bottom, Vector2 tile, float z,
                                           const Vertex& colour) {
    std::vector<TerrainPiece> pieces;
    if (line.size() < 2 || tile.x <= 0 || tile.y <= 0) return pieces;
    const float v0 = std::floor(bottom / tile.y);
    for (size_t first = 0; first + 1 < line.size(); first += kTerrainSegmentsPerPiece) {
        TerrainPiece piece;
        // Only whole tiles are taken off, so the repeating picture still matches across pieces:
        // with x at 50 and a tile of 4, u0 is 12 and u starts at 0.5.
        const float u0 = std::floor(line[first].x / tile.x);
        auto uv = [&](Vector2 p) { return Vector2{p.x / tile.x - u0, p.y / tile.y - v0}; };
        auto quad = [&](const Vector2 (&corners)[4]) {
            for (Vector2 c : corners) {
                Vector2 t = uv(c);
                // Grow must come before the push, since it takes an empty corner list as the start
                // of the box.
                Grow(piece, c);
                piece.corners.push_back(At(c, z, t.x, t.y, colour));
            }
        };
        const size_t end = std::min(line.size() - 1, first + kTerrainSegmentsPerPiece);
        for (size_t block = first; block < end; block += kTerrainFillSegmentsPerBlock) {
            const size_t blockEnd = std::min(end, block + kTerrainFillSegmentsPerBlock);
            float low = line[block].y;
            // Both end points count, so no column's top dips under its foot: heights 3, 1, 2 give
            // 1.
            for (size_t i = block + 1; i <= blockEnd; ++i) low = std::min(low, line[i].y);
            quad({{line[block].x, bottom}, {line[blockEnd].x, bottom}, {line[blockEnd].x, low}, {line[block].x, low}});
            for (size_t i = block; i < blockEnd; ++i) {
                const Vector2 a = line[i], b = line[i + 1];
                quad({{a.x, low}, {b.x, low}, b, a});
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<TerrainPiece> BuildTerrainEdge(const std::vector<Vector2>& line, float above, float below, Vector2 tile,
                                           float z, const Vertex& colour) {
    std::vector<TerrainPiece> pieces;
    if (line.size() < 2 || tile.x <= 0) return pieces;
    // Where the strip's edges pass each point: along the mean normal, pushed out so the strip keeps
    // its width on both segments, but never more than twice (a sharp bend would throw it far).
    std::vector<Vector2> top(line.size()), low(line.size());
    std::vector<float> along(line.size(), 0);
    for (size_t i = 0; i < line.size(); ++i) {
        Vector2 before = i > 0 ? Normal(line[i - 1], line[i]) : Normal(line[i], line[i + 1]);
        Vector2 after = i + 1 < line.size() ? Normal(line[i], line[i + 1]) : before;
        Vector2 n = before + after;
        float length = n.magnitude();
        n = length < 1e-6f ? after : n * (1.0f / length);
        // The dot product is the cosine of half the bend. At a right angle it is 0.707, so reach
        // is 1.41 and an `above` of 0.2 goes 0.28 along the normal; at the line's ends reach is 1.
        float reach = 1.0f / std::max(0.5f, n.x * after.x + n.y * after.y);
        top[i] = line[i] + n * (above * reach);
        low[i] = line[i] - n * (below * reach);
        // Texture distance is measured along the line, not in x, so slopes do not stretch the
        // picture.
        if (i > 0) along[i] = along[i - 1] + (line[i] - line[i - 1]).magnitude();
    }
    for (size_t first = 0; first + 1 < line.size(); first += kTerrainSegmentsPerPiece) {
        TerrainPiece piece;
        const float u0 = std::floor(along[first] / tile.x);
        for (size_t i = first; i + 1 < line.size() && i < first + kTerrainSegmentsPerPiece; ++i) {
            const float ua = along[i] / tile.x - u0, ub = along[i + 1] / tile.x - u0;
            for (Vector2 p : {low[i], low[i + 1], top[i + 1], top[i]}) Grow(piece, p);
            piece.corners.push_back(At(low[i], z, ua, 0, colour));
            piece.corners.push_back(At(low[i + 1], z, ub, 0, colour));
            piece.corners.push_back(At(top[i + 1], z, ub, 1, colour));
            piece.corners.push_back(At(top[i], z, ua, 1, colour));
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
