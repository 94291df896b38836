/*
 * Lays a row of background tiles once, in Awake, from behind the track's lowest x to beyond its
 * highest. The layer's first child is the pattern: its picture and scale give the step, it becomes
 * the first tile itself, and the others are new children with the same picture settings. A missing
 * track or tile, or a row that is too long, is logged and leaves the layer as it was.
 */
#include "level/TrackTiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {
constexpr float kMostTiles = 4000;  // the longest track's backdrop is a few hundred tiles
}

void TrackTiles::Awake() {
    const std::string where = "TrackTiles on '" + gameObject().name() + "'";
    if (!track || track->points().empty()) {
        Log::Write(where + ": no track to lay its tiles along");
        return;
    }
    Transform* tile = transform().children().empty() ? nullptr : transform().children().front();
    SpriteRenderer* picture = tile ? tile->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    if (!picture || !picture->sprite) {
        Log::Write(where + ": its first child is no tile with a picture");
        return;
    }
    // A zero or mirrored scale gives no positive step, and the loop below would then never reach
    // its end.
    const float width = picture->sprite->size().x * tile->localScale().x;
    if (width <= 0) return;
    // The points need not run from left to right, so both ends are searched for.
    auto [first, last] = std::minmax_element(track->points().begin(), track->points().end(),
                                             [](Vector2 a, Vector2 b) { return a.x < b.x; });
    const float trackX = track->transform().position().x;
    const float from = trackX + first->x - before, to = trackX + last->x + after;
    const float layerX = transform().position().x;
    const Vector3 at = tile->localPosition();
    // Tiles of 20 m from -40 to 1060 come to (1060 + 20 + 40) / 20 = 56. A NaN end would compare
    // false with the limit, hence the separate finite test.
    if (!std::isfinite(from) || !std::isfinite(to) || (to + width - from) / width > kMostTiles) {
        Log::Write(where + ": " + std::to_string(width) + " m tiles over " + std::to_string(to - from) +
                   " m would be more than " + std::to_string(kMostTiles) + ": none laid");
        return;
    }
    int index = 0;
    for (float x = from; x < to + width; x += width, ++index) {
        Transform* copy = tile;
        if (index > 0) {
            GameObject& o = world().CreateGameObject(tile->gameObject().name() + std::to_string(index), &transform());
            o.transform().SetLocalScale(tile->localScale());
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sprite = picture->sprite;
            r.color = picture->color;
            r.sortingOrder = picture->sortingOrder;
            r.flipX = picture->flipX;
            r.flipY = picture->flipY;
            copy = &o.transform();
        }
        // x is a world position but the tile hangs under the layer: with the layer at 5, x = -40
        // becomes -45.
        copy->SetLocalPosition({x - layerX, at.y, at.z});
    }
}
