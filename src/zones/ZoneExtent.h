#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

// Lays a zone's template over its stretch of the track: `length` metres to the right of the
// zone's own position (a level file's "from" to "to"). When the zone is created, everything of it
// that runs along the stretch takes its length:
//   - every box collider on it or beneath it (trigger areas, a solid surface) spans the stretch;
//   - every emitter with a box shape spans it too, with as many particles per metre as before;
//   - `surface` (the picture of water or mud) is tiled along it in whole tiles, stretched a
//     little to fit, so its ends meet the banks with no seam;
//   - `farEnd` (the right bank) stands at its end.
// The template keeps the heights: how tall a weather zone is, how deep a puddle reaches.
class ZoneExtent : public engine::Component {
public:
    float length = 20;
    engine::Ref<engine::SpriteRenderer> surface;
    engine::Ref<engine::Transform> farEnd;

    void Awake() override;
};
