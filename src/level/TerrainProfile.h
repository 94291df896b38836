#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

// The ground line of a level, from a compact list of pieces, left to right:
//   {"flat": 20}                                   level ground, 20 m long
//   {"hills": 60, "height": 2.5, "wavelength": 20} rolling hills
//   {"slope": 12, "rise": 3.5}                     up (or down, with a negative rise)
//   {"ramp": 10, "height": 2.2}                    up to a lip, then a drop back down to jump from
//   {"drop": 3.5}                                  a ledge: the ground falls away
// The line starts at `startX` on height 0 with a wall behind it, and ends with a wall.
struct TerrainProfile {
    std::vector<engine::Vector2> points;  // the surface, left to right, walls included
    float endX = 0;

    // The height of the surface at `x` (the top of a ledge or wall standing there); nothing
    // outside the track.
    std::optional<float> SurfaceAt(float x) const;
};

// Every number is checked against a sane range (lengths of pieces from 0.1 m, heights, the whole
// track's length and height) before any point is laid. Throws engine::ContentError naming `label`
// and the piece's field ("terrain[3].flat").
TerrainProfile BuildTerrainProfile(const nlohmann::json& pieces, float startX, const std::string& label = "terrain");
