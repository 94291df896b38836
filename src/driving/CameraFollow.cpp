/*
 * Start finds the object tagged Player and settles the tuning that LateUpdate then uses every
 * frame to ease the camera after it; without a target the camera stays put.
 */
#include "driving/CameraFollow.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using namespace engine;

void CameraFollow::Start() {
    if (GameObject* player = world().FindWithTag("Player")) {
        target = player->transformRef();
        if (auto* body = player->GetComponent<Rigidbody2D>()) targetBody = body->ref<Rigidbody2D>();
        Vector3 p = target->position();
        transform().SetPosition({p.x, p.y - 4, -(minZoom * zoomFacor)});
    }
    Camera* camera = Camera::main();
    float aspect = camera ? camera->aspect() : Screen::aspect();
    std::ostringstream line;
    line << aspect;
    Log::Write(line.str());
    if (IsNarrow(aspect)) {
        moveAhead = 8;
        zoomFacor = 0.6f;
        minZoom = 20;
    }
}

void CameraFollow::LateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();
    float s = targetBody ? targetBody->velocity().magnitude() : 0;
    targetSpeed = std::min(-s, -(minZoom * zoomFacor));
    // Speed sets the distance between two limits: with the default tuning a speed of 20 gives -20,
    // 10 gives -15.84 and 50 gives -29.7.
    float goalZ = std::max(-30 * zoomFacor, std::min(-(zoomFacor * minZoom), targetSpeed));
    Vector3 camera = transform().position();
    float z = Mathf::Lerp(camera.z, goalZ, dt * cameraSpeed);
    Vector3 t = target->position();
    Vector3 goal{t.x + moveAhead * zoomFacor, t.y, z};
    // z has already been eased once, so this second easing makes the zoom react more slowly than
    // the movement along x and y.
    transform().SetPosition(Mathf::Lerp(camera, goal, dt * 10));
}
