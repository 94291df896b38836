/*
 * Builds sprites from a texture region and converts that region from pixels to texture
 * coordinates.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot, float pixelsPerUnit) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Sizes are divided by this value, so zero or less falls back to 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    if (s->texture_) s->name_ = s->texture_->name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    PixelRect rect;
    // Measured before the texture is moved away below; without a texture the region stays empty.
    if (texture) rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

void Sprite::TexCoords(float& u0, float& v0, float& u1, float& v1) const {
    float w = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
    float h = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
    // A region at x 16, 32 wide, in a 64 pixel texture gives u 0.25 to 0.75.
    u0 = rect_.x / w;
    v0 = rect_.y / h;
    u1 = (rect_.x + rect_.width) / w;
    v1 = (rect_.y + rect_.height) / h;
}

}  // namespace engine
