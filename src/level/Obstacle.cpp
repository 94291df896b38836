/*
 * The truck's first contact sets a flag for good, even when no sound manager exists to play it.
 */
#include "level/Obstacle.h"

#include "audio/SoundManager.h"
#include "level/TruckContact.h"
#include "platform/physics/Collision2D.h"

using namespace engine;

void Obstacle::OnCollisionEnter2D(Collision2D& collision) {
    if (hit_ || !IsTruck(collision.collider())) return;
    hit_ = true;
    if (auto* sound = SoundManager::instance.get()) sound->PlayObstacleSound();
}
