#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

namespace engine {

// What a back end made for a texture, a render target or a shader program. The engine's own
// objects (Texture, RenderTexture, Shader) keep one and make it again for another device.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
};

class DeviceTarget {
public:
    virtual ~DeviceTarget() = default;
    virtual DeviceTexture& color() = 0;
};

class DeviceProgram {
public:
    virtual ~DeviceProgram() = default;
    // Whether the program has a uniform of this name that can be set.
    virtual bool HasUniform(std::string_view name) const = 0;
};

struct TextureUpload {
    int width = 0, height = 0;
    const uint8_t* rgba = nullptr;  // bottom row first, premultiplied alpha; null for a device without pictures
    std::vector<const uint8_t*> smallerLevels;  // each half the size of the one before, down to 1x1; or none
    bool mipmaps = true;  // sampled from smaller levels when drawn small (else one level only)
    bool repeat = false;
    bool repeatVertically = true;  // with repeat: else clamped at the top and bottom
    bool smooth = true;
};

struct DeviceStats {
    int drawCalls = 0;
    int triangles = 0;
    int targetsBound = 0;
};

// The drawing back end: GL, or Null for runs without pictures. Everything above it (cameras,
// sprites, passes, materials) is the same for both.
class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device that textures, shaders and blits use; the newest device unless another is made
    // current. Null when none exists.
    static RenderDevice* current();
    void MakeCurrent();
    // Unique for the life of the process, so a handle left over from an earlier device is noticed.
    uint64_t serial() const { return serial_; }

    virtual const char* name() const = 0;
    virtual bool drawsPictures() const = 0;

    virtual std::unique_ptr<DeviceTexture> CreateTexture(const TextureUpload& upload) = 0;
    // `layered`: many layers are drawn into it and it is read once (the screen's picture), so the
    // device may keep it in the order it draws fastest into; else the order it samples fastest.
    virtual std::unique_ptr<DeviceTarget> CreateTarget(int width, int height, bool layered) = 0;
    // Stage texts are GLSL ES 1.00. On failure: null, with the compiler's words in `error`.
    virtual std::unique_ptr<DeviceProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                                         std::string& error) = 0;

    // The device's own surface (the window) as a target to bind; null when it has none.
    virtual DeviceTarget* SurfaceTarget() { return nullptr; }
    // nullptr binds the device's own surface (the window).
    virtual void BindTarget(DeviceTarget* target, int width, int height) = 0;
    virtual void Clear(Color color) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    // From the bound target, bottom row first. False when the device keeps no pixels.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;

    // Size in pixels of the device's own surface; false when it has none (Null, offscreen).
    virtual bool SurfaceSize(int& width, int& height) = 0;
    // Shows the surface (swaps the window's buffers), and sends the frame's work to the GPU, also
    // when there is no surface to show.
    virtual void Swap() = 0;

    DeviceStats& stats() { return stats_; }

protected:
    DeviceStats stats_;

private:
    uint64_t serial_;
};

}  // namespace engine
