/*
 * Gives the one body that touched an upward impulse of 10, so a lighter part gains more speed than
 * a heavier one.
 */
#include "level/BeachUmbrella.h"

#include "level/TruckContact.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void BeachUmbrella::OnCollisionEnter2D(Collision2D& collision) {
    if (!IsTruck(collision.collider())) return;
    if (Rigidbody2D* body = collision.rigidbody()) body->AddForce({0, 10}, ForceMode2D::Impulse);
}
