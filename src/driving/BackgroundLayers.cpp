/*
 * Moves background layers in response to the player's vehicle and widens a UI background to the
 * screen. The moving components look up the object tagged Player in Start and do their work in
 * LateUpdate, which returns early while there is no target. One follows the vehicle's position and
 * recycles two tiles; the other two shift against its velocity. The resizer instead runs once, as
 * a routine.
 */
#include "driving/BackgroundLayers.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
// Gives an empty reference when the player or its body is missing, which the callers' LateUpdate
// tests for.
Ref<Rigidbody2D> PlayerBody(World& world) {
    GameObject* player = world.FindWithTag("Player");
    Rigidbody2D* body = player ? player->GetComponent<Rigidbody2D>() : nullptr;
    return body ? body->ref<Rigidbody2D>() : Ref<Rigidbody2D>{};
}
}  // namespace

void BackgroundFollow::Start() {
    // The lookup happens once, so the vehicle must already exist; VehicleSpawner creates its own
    // in Awake.
    if (GameObject* player = world().FindWithTag("Player")) playerTransform = player->transformRef();
    if (backGround1)
        if (auto* r = backGround1->GetComponent<SpriteRenderer>()) backGroundSprite = r->ref<SpriteRenderer>();
    // LateUpdate takes the first element as the left tile and the second as the right one.
    backgrounds_ = {backGround1, backGround2};
}

void BackgroundFollow::LateUpdate() {
    if (!playerTransform) return;
    const float dt = Time::deltaTime();
    Vector3 truck = playerTransform->position();
    Vector3 own = transform().localPosition();
    // Each frame closes the fraction dt of the height difference: at 60 frames a second, a gap of
    // 6 shrinks by 0.1.
    transform().SetLocalPosition({own.x, Mathf::Lerp(own.y, truck.y, dt), 0});

    if (backgrounds_.size() != 2 || !backgrounds_[0] || !backgrounds_[1] || !backGroundSprite) return;
    float w = backGroundSprite->bounds().size.x;
    Transform& left = backgrounds_[0]->transform();
    Transform& right = backgrounds_[1]->transform();
    // With tiles 20 wide at 0 and 20, a truck at 21 sends the left tile to 40. Back at 19, that
    // tile returns to 0.
    if (truck.x >= right.localPosition().x) {
        left.SetLocalPosition({right.localPosition().x + w, left.localPosition().y, 0});
        // The swap keeps element 0 leftmost, which both comparisons rely on.
        std::swap(backgrounds_[0], backgrounds_[1]);
    } else if (truck.x <= left.localPosition().x) {
        right.SetLocalPosition({left.localPosition().x - w, right.localPosition().y, 0});
        std::swap(backgrounds_[0], backgrounds_[1]);
    }
}

void BackgroundFrontFollow::Start() { playerRigidBody = PlayerBody(world()); }

void BackgroundFrontFollow::LateUpdate() {
    if (!playerRigidBody) return;
    const float dt = Time::deltaTime();
    Vector2 v = playerRigidBody->velocity();
    // The layer drifts against the motion at 7% of the horizontal speed and, below, 3.5% of the
    // vertical: a velocity of 10 to the right shifts it 0.7 units left per second.
    transform().Translate({-0.07f * v.x * dt, 0, 0});
    transform().Translate({0, -0.07f * v.y * 0.5f * dt, 0});
}

void ScrollBackground::Start() { target = PlayerBody(world()); }

void ScrollBackground::LateUpdate() {
    if (!target) return;
    targetVelocity = target->velocity().x;
    // Here speed is the share of the horizontal velocity: 0.1 at velocity 10 moves the layer 1
    // unit left per second.
    transform().Translate({-speed * targetVelocity * Time::deltaTime(), 0, 0});
}

void BackgroundResizer::Start() { StartRoutine(Resize()); }

Routine BackgroundResizer::Resize() {
    // The lookups and measurements below happen a frame after Start.
    co_await NextFrame{};
    auto* parentRect = GetComponentInParent<RectTransform>();
    auto* rect = GetComponent<RectTransform>();
    auto* canvas = GetComponentInParent<Canvas>();
    if (!rect || !parentRect || !canvas) co_return;
    float screenWidth = static_cast<float>(Screen::width());
    if (screenWidth > rect->sizeDelta.x) {
        // Dividing by both scales turns screen pixels into the rect's own units: 2400 pixels with
        // parent scale 1 and canvas factor 1.5 give 1600. The height is kept.
        float width = screenWidth / (parentRect->transform().localScale().x * canvas->scaleFactor());
        rect->sizeDelta = {width, rect->sizeDelta.y};
        std::ostringstream line;
        line << "Background resized to (" << rect->sizeDelta.x << ", " << rect->sizeDelta.y << ") for width " << width;
        Log::Write(line.str());
    }
}
