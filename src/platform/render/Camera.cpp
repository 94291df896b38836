#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentIndex.h"
#include "platform/core/LiveChanges.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace engine {

Camera* Camera::main() {
    World* world = World::current();
    if (!world) return nullptr;
    auto cameras = AllCameras(*world);
    for (Camera* c : cameras)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::AllCameras(const World& world) {
    // Which cameras are live is kept while no component came or went and nothing was activated,
    // enabled or marked for destruction (asked for every frame, with a hidden menu's cameras about);
    // their depths are code's to change at any time, so the order is worked out each call.
    struct Live {
        LiveStamp stamp;
        std::vector<Camera*> cameras;
    };
    static Live kept;
    if (kept.stamp != LiveStamp::Of(&world)) {
        kept = {LiveStamp::Of(&world), {}};
        for (Camera* c : world.ComponentsOfType<Camera>())
            if (detail::FoundLive(c) && c->enabled()) kept.cameras.push_back(c);
    }
    std::vector<Camera*> cameras = kept.cameras;
    // By depth, keeping creation order among equals: a few cameras sorted in place (a stable sort
    // would borrow a buffer from the heap every frame).
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    return cameras;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::distance() const { return -transform().position().z; }

Matrix4 Camera::viewMatrix() const {
    Vector3 p = transform().position();
    float r = -transform().rotation() * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    // Rotate(−angle) · Translate(−position)
    Matrix4 m;
    // Untilted at (2, 0, -10), the offsets are -2, 0 and 10, so the world's origin lands 10 in
    // front and 2 to the left.
    m.at(0, 0) = c, m.at(0, 1) = -s, m.at(0, 3) = -(c * p.x - s * p.y);
    m.at(1, 0) = s, m.at(1, 1) = c, m.at(1, 3) = -(s * p.x + c * p.y);
    m.at(2, 3) = -p.z;
    return m;
}

Matrix4 Camera::projectionMatrix() const {
    // Looking along +z: clip w is the depth in front of the camera.
    float f = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float n = nearClipPlane, fa = farClipPlane;
    Matrix4 m;
    m.at(0, 0) = f / aspect();
    m.at(1, 1) = f;
    // After division by w, the near plane lands at -1 and the far plane at 1.
    m.at(2, 2) = (fa + n) / (fa - n);
    m.at(2, 3) = -2.0f * fa * n / (fa - n);
    m.at(3, 2) = 1;
    m.at(3, 3) = 0;
    return m;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Vector3 p = transform().position();
    float d = -p.z;  // depth of the plane z = 0 in front of the camera
    // With the plane level with or behind the camera no ray reaches it, so the camera's own x and
    // y are returned.
    if (d <= 0) return {p.x, p.y, 0};
    float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
    float ndcX = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
    float ndcY = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
    Vector2 local = Rotate({ndcX * halfH * aspect(), ndcY * halfH}, transform().rotation());
    return {p.x + local.x, p.y + local.y, 0};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float clip[4];
    viewProjectionMatrix().Apply(world, clip);
    float w = clip[3];
    // Avoids dividing by zero beside the camera; z still returns the unchanged depth, negative
    // behind it.
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    return {(clip[0] / w * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (clip[1] / w * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), clip[3]};
}

void Camera::VisibleRect(Vector2& min, Vector2& max, float planeZ) const {
    Vector3 p = transform().position();
    float d = std::max(planeZ - p.z, 0.0f);
    float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
    float halfW = halfH * aspect();
    // A tilted camera sees a rotated rectangle; this is the box around it.
    float r = transform().rotation() * Mathf::Deg2Rad;
    // At 90 degrees the half sizes swap: ex becomes halfH and ey becomes halfW.
    float ex = std::fabs(std::cos(r)) * halfW + std::fabs(std::sin(r)) * halfH;
    float ey = std::fabs(std::sin(r)) * halfW + std::fabs(std::cos(r)) * halfH;
    min = {p.x - ex, p.y - ey};
    max = {p.x + ex, p.y + ey};
}

}  // namespace engine
