#pragma once
#include "platform/core/Component.h"

namespace engine {
class Rigidbody2D;
}

// Chases the truck from the side: a little ahead of it, pulling back as it goes faster. The camera's
// distance from the world plane is its zoom.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // the chassis, found on the first frame

    // Tuning (working values; narrow screens change three of them on the first frame).
    float cameraSpeed = 4;   // rate factor of the zoom smoothing
    float moveAhead = 10;    // look-ahead before scaling by zoomFacor
    float zoomFacor = 0.99f; // scale of look-ahead and zoom limits
    float minZoom = 16;      // closest distance before scaling by zoomFacor
    float targetSpeed = 0;
    engine::Ref<engine::Rigidbody2D> targetBody;
    float lastCameraX = 0;
    float lastCameraY = 0;

    // Screens narrower than this (as a double) get the narrow tuning.
    static constexpr double kNarrowAspect = 1.4;
    static bool IsNarrow(float aspect) { return static_cast<double>(aspect) < kNarrowAspect; }

    void Start() override;
    void LateUpdate() override;
};
