/*
 * Keeps a device target behind a texture and makes it only when first asked for, so size and
 * device may change beforehand without cost. Target is the one place that creates it; Resolve and
 * ReadPixels go through it. The surface kind owns no target and passes on the device's own.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/RenderDevice.h"

namespace engine {

// A size of zero or less becomes 1, here and in Resize.
RenderTexture::RenderTexture(int width, int height, bool layered)
    : Texture(width > 0 ? width : 1, height > 0 ? height : 1, TextureSettings{false, true, false}), layered_(layered) {
    SetName("RenderTexture");
}

RenderTexture::~RenderTexture() = default;

std::unique_ptr<RenderTexture> RenderTexture::DeviceSurface() {
    auto t = std::make_unique<RenderTexture>(1, 1, true);
    t->surface_ = true;
    t->SetName("Surface");
    return t;
}

void RenderTexture::Resize(int width, int height) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    target_.reset();
    targetDevice_ = 0;
}

DeviceTarget* RenderTexture::Target(RenderDevice& device) const {
    if (surface_) return device.SurfaceTarget();
    // A serial that differs means the target came from another device, so a new one is made.
    if (target_ && targetDevice_ == device.serial()) return target_.get();
    target_ = device.CreateTarget(width_, height_, layered_);
    targetDevice_ = target_ ? device.serial() : 0;
    return target_.get();
}

DeviceTexture* RenderTexture::Resolve(RenderDevice& device) const {
    if (surface_) return nullptr;
    DeviceTarget* target = Target(device);
    return target ? &target->color() : nullptr;
}

bool RenderTexture::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const {
    RenderDevice* device = RenderDevice::current();
    if (!device || width <= 0 || height <= 0) return false;
    DeviceTarget* target = Target(*device);
    if (!target) return false;
    // The device reads from the bound target, and this one stays bound afterwards: bind again
    // before drawing elsewhere.
    device->BindTarget(target, width_, height_);
    // The cast comes first so the product is worked out in size_t, not int.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return device->ReadPixels(x, y, width, height, rgba.data());
}

}  // namespace engine
