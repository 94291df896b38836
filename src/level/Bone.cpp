/*
 * Reports a touched bone's tag to its manager, then destroys the bone, with or without a manager.
 */
#include "level/Bone.h"

#include "level/BoneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

void Bone::OnTriggerEnter2D(Collider2D& other) {
    // The pending test keeps a second touch, before the bone is really gone, from counting twice.
    if (!other.CompareTag("CoinTrigger") || gameObject().destroyPending()) return;
    if (auto* manager = GetComponentInParent<BoneManager>())
        manager->BoneCollected(gameObject().tag());
    else
        Log::Write("Bone '" + gameObject().name() + "' has no BoneManager above it");
    world().Destroy(gameObject());
}
