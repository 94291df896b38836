#pragma once
#include "platform/core/Component.h"

namespace engine {
class EdgeCollider2D;
}

// A background layer as long as the level's track: when the level is created, the layer's first
// child (the tile: a picture and its scale) is laid side by side at its own width, copied from
// `before` metres behind the track's first point to `after` metres past its last one. The copies
// are pictures only; the layer's own component moves them all.
class TrackTiles : public engine::Component {
public:
    engine::Ref<engine::EdgeCollider2D> track;  // the ground's edge line
    float before = 40;
    float after = 60;

    void Awake() override;
};
