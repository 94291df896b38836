#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class SpriteRenderer;
}

// The settings a rope of sprite segments was laid out with in the scene. The rope itself is the
// scene's content; nothing reads these while the game runs.
class Rope : public engine::Component {
public:
    enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
    enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

    std::vector<engine::Ref<engine::SpriteRenderer>> SegmentPrefabs;
    SegmentSelectionMode SegmentSelection = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int bendLimit = 45;
    bool HangFirstSegment = false;
    engine::Vector2 FirstSegmentConnectionAnchor{};
    bool HangLastSegment = false;
    engine::Vector2 LastSegmentConnectionAnchor{};
    bool BreakableJoints = false;
    float BreakForce = 100;
    float overlapFactor = 0;
    std::vector<engine::Vector3> nodes{{-3, 0, 0}, {3, 0, 0}};
    bool EnablePhysics = true;
};
