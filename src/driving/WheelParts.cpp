/*
 * Each Awake looks up components on its own object once and keeps handles to them, which stay
 * empty where there is no such component.
 */
#include "driving/WheelParts.h"

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void WheelFrictionController::Awake() {
    if (auto* c = GetComponent<CircleCollider2D>()) wheelCollider = c->ref<CircleCollider2D>();
    if (auto* b = GetComponent<Rigidbody2D>()) wheelBody = b->ref<Rigidbody2D>();
}

void CarDragController::Awake() {
    if (auto* b = GetComponent<Rigidbody2D>()) carBody = b->ref<Rigidbody2D>();
}
