#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawCall.h"

namespace engine {

class Texture;

// A component drawn as many small copies of one picture in a single batched draw (particle
// emitters). It sorts with the sprites by sortingOrder, then distance, then creation. Its corners
// are asked for only when a frame is drawn with pictures, so a headless run builds none.
class BatchedSprites : public Component {
public:
    int sortingOrder = 0;
    BlendMode blend = BlendMode::Premultiplied;

    virtual size_t quadCount() const = 0;
    // The picture every quad samples; null draws plain (white, tinted) quads.
    virtual const Texture* texture() const = 0;
    // The box the quads cover in world space, for culling.
    virtual Bounds bounds() const = 0;
    // Appends four corners per quad (bottom-left, bottom-right, top-right, top-left) in world
    // space, colours premultiplied.
    virtual void AppendQuads(std::vector<Vertex>& out) const = 0;
};

}  // namespace engine
