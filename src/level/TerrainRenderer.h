#pragma once
#include <vector>

#include "platform/render/SpriteRenderer.h"

// Draws the ground from its edge collider's line: the fill picture repeated under the line down to
// a depth, or the grassy edge strip laid along the line. A level's ground has one of each.
class TerrainRenderer : public engine::SpriteRenderer {
public:
    enum class Part { Fill, Edge };
    Part part = Part::Fill;
    float depth = 30;        // how far the fill reaches below the lowest point of the line
    float edgeAbove = 0.2f;  // the strip's reach above and below the line, in metres
    float edgeBelow = 0.44f;

    void Awake() override;
    engine::Bounds bounds() const override;
    void ForEachQuad(const QuadVisitor& visit) const override;

private:
    std::vector<engine::Vector2> line_;  // world points, walls left out
    float bottom_ = 0;
};
