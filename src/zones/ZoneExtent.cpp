/*
 * Fits a zone's parts to its length in one pass when the zone is created, measuring from the
 * object's own x: colliders first, then box-shaped emitters, the tiled picture and last the far
 * end. A length of zero or less leaves the template as it was laid out.
 */
#include "zones/ZoneExtent.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

void ZoneExtent::Awake() {
    if (length <= 0) return;
    const float from = transform().position().x, middle = from + length / 2;
    // x of the stretch's middle in an object's own frame (zones are laid unturned and unscaled).
    auto middleSeenFrom = [&](const Component& c) { return middle - c.transform().position().x; };

    for (BoxCollider2D* box : gameObject().GetComponentsInChildren<BoxCollider2D>(true)) {
        box->SetSize({length, box->size().y});
        box->SetOffset({middleSeenFrom(*box), box->offset().y});
    }
    for (ParticleSystem* emitter : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        EmitterShape& shape = emitter->shape;
        if (shape.type != EmitterShapeType::Box || shape.size.x <= 0) continue;
        // A shape 10 wide in a zone of 25 gives 2.5: a rate of 8 becomes 20, and a cap of 15
        // becomes 37.5, rounded up to 38. Taken before the shape's width is overwritten below.
        const float stretch = length / shape.size.x;
        emitter->rateOverTime *= stretch;
        emitter->maxParticles = static_cast<int>(std::ceil(static_cast<float>(emitter->maxParticles) * stretch));
        shape.size.x = length;
        shape.offset.x = middleSeenFrom(*emitter);
    }
    if (SpriteRenderer* picture = surface.get(); picture && picture->sprite && picture->sprite->size().x > 0) {
        const Vector2 tile = picture->sprite->size();
        // Length 20 with a tile 6 wide gives 3.33, so 3 tiles: 18 drawn, then scaled by 20 / 18 to
        // fill the stretch. At least one tile keeps that divisor above zero.
        const float tiles = std::max(1.0f, std::round(length / tile.x));
        picture->drawMode = SpriteDrawMode::Tiled;
        picture->size = {tiles * tile.x, tile.y};
        Transform& t = picture->transform();
        const Vector3 scale = t.localScale(), at = t.position();
        t.SetLocalScale({length / picture->size.x, scale.y, scale.z});
        // The pivot counts as a fraction of the width: 0.5 puts the object at the middle of the
        // stretch, 0 at its start.
        t.SetPosition({from + picture->sprite->pivot().x * length, at.y, at.z});
    }
    if (farEnd) {
        Vector3 at = farEnd->position();
        farEnd->SetPosition({from + length, at.y, at.z});
    }
}
