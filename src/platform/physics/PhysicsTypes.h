#pragma once
#include "platform/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
    Force,    // accumulated and applied over the next physics step
    Impulse,  // changes the velocity at once
};

// Bit flags; combine with |.
enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second, counter-clockwise positive
    float maxMotorTorque = 10000;  // newton metres
};

// A wheel's spring along its axis. A frequency of 0 makes the suspension rigid.
struct JointSuspension2D {
    float dampingRatio = 0.7f;  // 0 bounces forever, 1 settles without overshoot
    float frequency = 2;        // hertz
    float angle = 90;           // axis in degrees in the body's own frame; 90 is straight up
};

struct ContactPoint2D {
    Vector2 point;   // world
    Vector2 normal;  // from the other collider toward this one
};

}  // namespace engine
