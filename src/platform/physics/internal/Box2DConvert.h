#pragma once
#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Math.h"

namespace engine::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline float ToRadians(float degrees) { return degrees * Mathf::Deg2Rad; }
inline float ToDegrees(float radians) { return radians * Mathf::Rad2Deg; }
inline bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D asserts on non-finite input and aborts; bad numbers from game code are dropped instead.
inline float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }
inline Vector2 Finite(Vector2 v) { return {Finite(v.x), Finite(v.y)}; }

}  // namespace engine::detail
