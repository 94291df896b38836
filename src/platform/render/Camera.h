#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Matrix4.h"

namespace engine {

class World;

enum class CameraClear {
    SolidColor,  // starts from backgroundColor
    Nothing,     // draws over what the cameras before it drew
};

// A perspective camera looking along +z at the world plane z = 0. Its object sits at a negative z;
// the distance to the plane is the zoom (further away shows more of the world). Rotation about z
// tilts the picture. Screen points are in pixels from the bottom-left corner.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.55f, 0.80f, 0.95f, 1};
    float depth = 0;  // cameras draw from lowest to highest depth
    CameraClear clearFlags = CameraClear::SolidColor;

    // The enabled camera tagged "MainCamera" in the current world, else the first enabled camera;
    // null when there is none.
    static Camera* main();
    // Enabled cameras of the world in drawing order (by depth, then creation).
    static std::vector<Camera*> AllCameras(const World& world);

    // Screen width ÷ height as the GPU uses it (single precision).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The camera's distance to the plane z = 0.
    float distance() const;

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // The point of the plane z = 0 under a screen point (pixels, origin bottom-left).
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // Pixels from the bottom-left corner; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The part of the plane z = 0 (or of another plane z = planeZ) the camera sees.
    void VisibleRect(Vector2& min, Vector2& max, float planeZ = 0) const;
};

}  // namespace engine
