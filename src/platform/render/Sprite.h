#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class Texture;

// A region of a texture in pixels, x and y from its bottom-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// A picture to draw: a region of a texture, the pivot the object's position marks (0..1 from the
// region's bottom-left corner) and how many pixels make one world unit.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    PixelRect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Size in world units, and the region's corners relative to the pivot.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    Vector2 localMin() const { return {-pivot_.x * size().x, -pivot_.y * size().y}; }
    Vector2 localMax() const { return localMin() + size(); }
    // Texture coordinates of the region (0..1, v from the bottom).
    void TexCoords(float& u0, float& v0, float& u1, float& v1) const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    std::string name_;
};

}  // namespace engine
