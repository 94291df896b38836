/*
 * Turns a level's list of ground pieces into one line of points and answers height queries on it.
 * BuildTerrainProfile keeps a running end point that each piece extends, so a piece starts where
 * the last one stopped. Within a piece, the keys are checked first, then the numbers are decoded
 * and the points added; the track's total length and height are checked after each piece.
 * SurfaceAt later scans the finished points on each call.
 */
#include "level/TerrainProfile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/content/Codec.h"

using engine::Range;
using engine::Vector2;

namespace {
constexpr float kStep = 1.0f;  // metres between sampled points on curved pieces
constexpr float kWallHeight = 12.0f;

// How far a level may go: far past any level a child drives (the longest is under a kilometre),
// and near enough that no level file makes the ground a line of millions of points.
constexpr Range kPieceLength{0.1, 5000};
// Negative values turn hills into hollows and make a slope fall; ramps and drops take positive
// heights only.
constexpr Range kHeight{-100, 100};
constexpr Range kWavelength{1, 5000};
constexpr Range kRampHeight{0.1, 50};
constexpr Range kDrop{0.1, 100};
constexpr float kLongestTrack = 20000;
constexpr float kHighestGround = 1000;  // either way from the start's height
constexpr size_t kMostPieces = 2000;

// Each piece's own key and the numbers that go with it.
const std::map<std::string, std::set<std::string>> kPieces = {
    {"flat", {}}, {"hills", {"height", "wavelength"}}, {"slope", {"rise"}}, {"ramp", {"height"}}, {"drop", {}}};
}  // namespace

TerrainProfile BuildTerrainProfile(const nlohmann::json& pieces, float startX, const std::string& label) {
    engine::LoadContext ctx;
    ctx.file = label;
    ctx.field = "terrain";
    if (!pieces.is_array() || pieces.empty()) ctx.Fail("expected a list of pieces");
    if (pieces.size() > kMostPieces) ctx.Fail("more than " + std::to_string(kMostPieces) + " pieces");
    TerrainProfile t;
    float x = startX, y = 0;
    // Two points at the same x make the vertical wall behind the start.
    t.points = {{x, kWallHeight}, {x, y}};
    auto add = [&](float nx, float ny) {
        x = nx;
        y = ny;
        t.points.push_back({x, y});
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        const std::string field = "terrain[" + std::to_string(i) + "]";
        ctx.field = field;
        if (!p.is_object()) ctx.Fail("expected a piece, like {\"flat\": 20}");
        std::string kind;
        for (const auto& [key, value] : p.items())
            if (kPieces.contains(key)) {
                if (!kind.empty()) ctx.Fail("is both " + kind + " and " + key + ": one piece at a time");
                kind = key;
            }
        if (kind.empty()) ctx.Fail("is none of flat, hills, slope, ramp, drop");
        for (const auto& [key, value] : p.items())
            if (key != kind && key != "comment" && !kPieces.at(kind).contains(key)) {
                ctx.field = field + "." + key;
                ctx.Fail("unknown setting of a " + kind + " piece");
            }
        auto number = [&](const char* key, Range range) {
            ctx.field = field + "." + key;
            if (!p.contains(key)) ctx.Fail("missing: a " + kind + " piece needs it");
            return engine::DecodeInRange<float>(p[key], ctx, range);
        };
        if (kind == "flat") {
            add(x + number("flat", kPieceLength), y);
        } else if (kind == "hills") {
            const float length = number("hills", kPieceLength), height = number("height", kHeight), wave = number("wavelength", kWavelength);
            const float x0 = x, y0 = y;
            // Rounding up keeps steps at 1 m or less and puts the last sample exactly on the
            // piece's end: 2.5 m gives 3 steps of about 0.83 m.
            const int n = static_cast<int>(std::ceil(length / kStep));
            for (int k = 1; k <= n; ++k) {
                float d = length * static_cast<float>(k) / static_cast<float>(n);
                // The wave starts at the current height and crests half a wavelength on: height
                // 2.5 and wavelength 20 give +2.5 at 10 m and 0 at 20 m. A length of 50 m ends on
                // a crest, and the next piece goes on from there.
                add(x0 + d, y0 + height * 0.5f * (1 - std::cos(2 * static_cast<float>(M_PI) * d / wave)));
            }
        } else if (kind == "slope") {
            const float length = number("slope", kPieceLength);
            add(x + length, y + number("rise", kHeight));
        } else if (kind == "ramp") {
            const float length = number("ramp", kPieceLength), height = number("height", kRampHeight);
            const float base = y;
            add(x + length, base + height);
            // The add before has moved x to the lip, so a 10 m ramp takes 10.6 m of track; base is
            // saved because y has moved too.
            add(x + 0.6f, base);
        } else {
            add(x + 0.2f, y - number("drop", kDrop));
        }
        // Reading a number leaves the context on that setting, so it goes back to the whole piece
        // before the track-wide checks.
        ctx.field = field;
        if (x - startX > kLongestTrack) ctx.Fail("the track grows longer than " + std::to_string(static_cast<int>(kLongestTrack)) + " m");
        if (std::fabs(y) > kHighestGround)
            ctx.Fail("the ground goes more than " + std::to_string(static_cast<int>(kHighestGround)) + " m up or down");
    }
    t.endX = x;
    t.points.push_back({x, y + kWallHeight});
    return t;
}

std::optional<float> TerrainProfile::SurfaceAt(float x) const {
    std::optional<float> height;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i], b = points[i + 1];
        if (x < a.x || x > b.x) continue;
        // A vertical piece has no slope to interpolate and would divide by zero, so its higher end
        // counts.
        float y = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : std::max(a.y, b.y);
        // Several segments can cover one x, as at a shared point, and the highest wins: at the
        // start's x the wall's 12 m beats the ground's 0.
        height = height ? std::max(*height, y) : y;
    }
    return height;
}
