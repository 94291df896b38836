/*
 * The truck's touch frees the ball, nudges it up and to the right, and has it removed three
 * seconds later.
 */
#include "level/BeachBall.h"

#include "level/TruckContact.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void BeachBall::OnCollisionEnter2D(Collision2D& collision) {
    if (!IsTruck(collision.collider())) return;
    if (auto* body = GetComponent<Rigidbody2D>()) {
        // Made dynamic first, because an impulse moves only a dynamic body.
        body->SetBodyType(RigidbodyType2D::Dynamic);
        body->AddForce({Random::Range(0.1f, 0.2f), Random::Range(0.1f, 0.2f)}, ForceMode2D::Impulse);
    }
    // From now on it passes through everything: through the track and out of the level.
    if (auto* shape = GetComponent<PolygonCollider2D>()) shape->SetIsTrigger(true);
    // With its polygon now a trigger the ball gets no further collision calls from it, so the
    // removal is not started again.
    StartRoutine(RemoveLater());
}

Routine BeachBall::RemoveLater() {
    co_await Seconds{3};
    world().Destroy(gameObject());
}
