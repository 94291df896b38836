/*
 * Turns collider geometry into Box2D shapes in the body's frame and hands each one to emit. Box2D
 * bodies have no scale, so the collider's scale is worked into the points and radii here. Shapes
 * that fail the size checks are logged and left out, and the rest are still built.
 */
#include "platform/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConvexSplit.h"
#include "platform/physics/internal/Box2DConvert.h"

namespace engine::detail {
namespace {

constexpr float kMinimumArea = 1e-5f;  // square metres; Box2D asserts on (near) zero area

float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

// Points closer than this are one point to Box2D.
constexpr float kWeld = 1.5f * b2_linearSlop;

// Measures from the last point kept, not the last one read, so a run of tiny steps cannot slip
// through whole: with a weld distance of 0.0075, x = 0, 0.005, 0.010 keeps 0 and 0.010.
std::vector<Vector2> Welded(const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    for (Vector2 p : points)
        if (IsFinite(p) && (out.empty() || Distance(p, out.back()) > kWeld)) out.push_back(p);
    return out;
}

}  // namespace

void BuildShapes(const ColliderGeometry& geometry, const Transform& collider, const Transform& body,
                 const std::string& owner, const std::function<void(const b2Shape&)>& emit) {
    const Vector2 bodyPosition = body.position().xy();
    const float bodyRotation = body.rotation();
    auto toBody = [&](Vector2 local) {
        Vector3 world = collider.TransformPoint({local.x, local.y, 0});
        // Undoes the body's position, then its rotation: for a body at (2, 0) turned 90 degrees,
        // world (2, 1) becomes (1, 0).
        return Rotate(world.xy() - bodyPosition, -bodyRotation);
    };
    const Vector3 scale = collider.lossyScale();
    // Scale (-1, 1) mirrors; (-1, -1) is only a half turn, and its product is positive.
    const bool mirrored = scale.x * scale.y < 0;

    for (const auto& circle : geometry.circles) {
        b2CircleShape shape;
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2,
        // -3) becomes 1.5.
        shape.m_radius = circle.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        Vector2 center = toBody(circle.center);
        // Written as a negated >= so that a NaN radius is rejected as well.
        if (!(shape.m_radius >= b2_linearSlop) || !IsFinite(center)) {
            Log::Write("Circle collider on '" + owner + "' is too small; left out");
            continue;
        }
        shape.m_p = ToB2(center);
        // The shape is a local, so emit must use or clone it before returning.
        emit(shape);
    }

    for (const auto& piece : geometry.polygons) {
        std::vector<Vector2> points;
        for (Vector2 p : piece) points.push_back(toBody(p));
        points = Welded(points);
        // Welded compares neighbours in the list only; the outline also closes from last to first.
        if (points.size() > 1 && Distance(points.front(), points.back()) <= kWeld) points.pop_back();
        // The corner count also guards the fixed-size array below. The area is taken without its
        // sign because mirroring reverses the winding.
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices || std::fabs(SignedArea(points)) < kMinimumArea) {
            Log::Write("Polygon piece on '" + owner + "' is too small, flat or has too many corners; left out");
            continue;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (size_t i = 0; i < points.size(); ++i) vertices[i] = ToB2(points[i]);
        b2PolygonShape shape;
        shape.Set(vertices, static_cast<int32>(points.size()));
        emit(shape);
    }

    if (!geometry.chain.empty()) {
        std::vector<Vector2> points;
        for (Vector2 p : geometry.chain) points.push_back(toBody(p));
        // Box2D's chain edges collide on the right of their direction; ours are solid on the left,
        // and a mirroring scale swaps sides once more.
        if (!mirrored) std::reverse(points.begin(), points.end());
        points = Welded(points);
        // Welding may leave a single point, and the ghost ends below need two.
        if (points.size() < 2) {
            Log::Write("Edge collider on '" + owner + "' needs two points apart; left out");
        } else {
            std::vector<b2Vec2> vertices;
            for (Vector2 p : points) vertices.push_back(ToB2(p));
            // Ghost ends straight on, so a wheel leaving either end does not catch on it.
            b2Vec2 before = 2.0f * vertices[0] - vertices[1];
            // A chain ending (1, 0), (2, 0) gets the ghost point (3, 0).
            b2Vec2 after = 2.0f * vertices.back() - vertices[vertices.size() - 2];
            b2ChainShape shape;
            shape.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), before, after);
            emit(shape);
        }
    }
}

}  // namespace engine::detail
