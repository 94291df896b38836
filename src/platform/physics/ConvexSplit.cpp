/*
 * Cuts an outline into convex, counter-clockwise pieces with a limited number of corners. The
 * outline is first cleaned, checked for crossing edges and turned counter-clockwise, because the
 * convexity test, the ear clipping and the joining rely on that winding. If it is already convex
 * and small enough it comes back whole; otherwise it is cut into triangles, which are merged again
 * where possible. The result is empty when fewer than three corners remain, edges cross, the area
 * is almost nil or no ear can be clipped.
 */
#include "platform/physics/ConvexSplit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-5f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

// Drops repeated points and corners that lie on the line through their neighbours.
std::vector<Vector2> Cleaned(const std::vector<Vector2>& in) {
    std::vector<Vector2> p;
    for (Vector2 v : in)
        if (p.empty() || Distance(v, p.back()) > kEpsilon) p.push_back(v);
    while (p.size() > 1 && Distance(p.front(), p.back()) <= kEpsilon) p.pop_back();
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            Vector2 prev = p[(i + p.size() - 1) % p.size()], next = p[(i + 1) % p.size()];
            // Cross divided by the distance from prev to next is the corner's height over that
            // line, so corners within kEpsilon of it go. The inner max keeps the limit above zero
            // when prev and next coincide.
            if (std::fabs(Cross(prev, p[i], next)) <= kEpsilon * std::max(Distance(prev, next), kEpsilon)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Removing a corner gives its neighbours new neighbours, so the scan starts over.
                break;
            }
        }
    }
    return p;
}

// Needs a strict left turn at every corner, so a clockwise outline or a straight corner fails.
bool IsConvex(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

// An end lying on the other segment's line gives 0 and is not a crossing, so an outline may touch
// itself.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfCrossing(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vector2>> Triangulate(const std::vector<Vector2>& p) {
    std::vector<std::vector<Vector2>> triangles;
    std::vector<size_t> ring(p.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            size_t a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            if (Cross(p[a], p[b], p[c]) <= 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t k : ring)
                if (k != a && k != b && k != c && p[k] != p[a] && p[k] != p[b] && p[k] != p[c] &&
                    InTriangle(p[k], p[a], p[b], p[c])) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            triangles.push_back({p[a], p[b], p[c]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return {};
    }
    if (Cross(p[ring[0]], p[ring[1]], p[ring[2]]) > 0) triangles.push_back({p[ring[0]], p[ring[1]], p[ring[2]]});
    return triangles;
}

// Joins two counter-clockwise pieces along their shared edge, or returns nothing if they share none.
std::vector<Vector2> Joined(const std::vector<Vector2>& P, const std::vector<Vector2>& Q) {
    for (size_t i = 0; i < P.size(); ++i) {
        Vector2 a = P[i], b = P[(i + 1) % P.size()];
        for (size_t j = 0; j < Q.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared edge runs a to b in P and b to a in
            // Q. Corners 0,1,2 and 0,2,3 share 2-0 and join as 0,1,2,3.
            if (Q[j] != b || Q[(j + 1) % Q.size()] != a) continue;
            std::vector<Vector2> out;
            for (size_t k = 0; k < P.size(); ++k) out.push_back(P[(i + 1 + k) % P.size()]);  // b ... a
            for (size_t k = 2; k < Q.size(); ++k) out.push_back(Q[(j + k) % Q.size()]);     // after a, before b
            return out;
        }
    }
    return {};
}

}  // namespace

// Positive for counter-clockwise outlines: a square from (0,0) to (2,2) sums to 8 and gives 4.
float SignedArea(const std::vector<Vector2>& p) {
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area / 2);
}

std::vector<std::vector<Vector2>> SplitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxCorners) {
    maxCorners = std::max<size_t>(maxCorners, 3);
    std::vector<Vector2> p = Cleaned(outline);
    if (p.size() < 3 || SelfCrossing(p)) return {};
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (SignedArea(p) <= kEpsilon) return {};
    if (IsConvex(p) && p.size() <= maxCorners) return {p};

    // Triangles first, then greedily join neighbours while the union stays convex and small enough.
    auto pieces = Triangulate(p);
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < pieces.size() && !joined; ++i)
            for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                std::vector<Vector2> both = Joined(pieces[i], pieces[j]);
                if (both.empty()) continue;
                // Cleaning comes before the count, since corners that became straight at the seam
                // no longer matter and would fail IsConvex.
                both = Cleaned(both);
                if (both.size() > maxCorners || !IsConvex(both)) continue;
                pieces[i] = std::move(both);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                // The erase shifts the indices, so the search restarts; it ends because each join
                // leaves one piece fewer.
                joined = true;
            }
    }
    return pieces;
}

}  // namespace engine
