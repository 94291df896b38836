#pragma once
#include <vector>

#include "level/TerrainMesh.h"
#include "platform/render/SpriteRenderer.h"

// Draws the ground from its edge collider's line: the fill picture repeated under the line down to
// a depth, or the grassy edge strip laid along the line. A level's ground has one of each. The
// drawing is made once, the first time the ground is drawn, in pieces of which a frame draws only
// those in view; a run that draws nothing never makes it.
class TerrainRenderer : public engine::SpriteRenderer {
public:
    enum class Part { Fill, Edge };
    Part part = Part::Fill;
    float depth = 30;        // how far the fill reaches below the lowest point of the line
    float edgeAbove = 0.2f;  // the strip's reach above and below the line, in metres
    float edgeBelow = 0.44f;

    void Awake() override;
    engine::Bounds bounds() const override;
    void AppendQuads(engine::SpriteQuads& out, const engine::ViewRect& view) const override;
    bool OpaqueRect(engine::Vector2&, engine::Vector2&) const override { return false; }
    bool HidesViewBelow(const engine::ViewRect& view, float& top) const override;
    float TexelsPerUnit() const override;  // the line is in world units whatever the object's scale

private:
    void MakePieces() const;

    std::vector<engine::Vector2> line_;  // world points, walls left out
    float bottom_ = 0;
    mutable std::vector<TerrainPiece> pieces_;
    mutable bool made_ = false;
    // What the pieces were made with; they are made again when one changes.
    mutable const engine::Sprite* madeSprite_ = nullptr;
    mutable engine::Color madeColor_;
};
