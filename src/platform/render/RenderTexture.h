#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class DeviceTarget;

// A picture drawn on the GPU: a camera's frame, a step between screen passes, or the screen's
// picture. It is also a texture, so a shader can sample it.
class RenderTexture : public Texture {
public:
    // `layered`: the screen's picture or a camera's, drawn in many layers and read once.
    explicit RenderTexture(int width, int height, bool layered = false);
    // The device's own surface (the window), drawn into like a picture; it cannot be sampled.
    static std::unique_ptr<RenderTexture> DeviceSurface();
    ~RenderTexture() override;

    // Keeps the target when the size is unchanged; else its pictures are gone.
    void Resize(int width, int height);

    DeviceTexture* Resolve(RenderDevice& device) const override;
    DeviceTarget* Target(RenderDevice& device) const;

    // Counts draws into this texture, so the engine can tell whether a pass drew anything.
    uint64_t writeCount() const { return writes_; }
    void MarkWritten() { ++writes_; }

    // Pixels of the region (x, y from the bottom-left), bottom row first; false without a device
    // that keeps pictures.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const;

private:
    bool layered_;
    bool surface_ = false;
    mutable std::unique_ptr<DeviceTarget> target_;
    mutable uint64_t targetDevice_ = 0;
    uint64_t writes_ = 0;
};

}  // namespace engine
