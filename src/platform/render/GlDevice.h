#pragma once
#include <functional>
#include <memory>

#include "platform/render/RenderDevice.h"

namespace engine {

// The window the GL device draws into: its size in pixels, and how to show a finished frame.
// Without a size function the device has no surface of its own (an offscreen picture).
struct GlSurface {
    std::function<void(int& width, int& height)> size;
    std::function<void()> swap;
};

// The GL back end over a context the window made current (GL ES 2.0 or later, or desktop GL 2.1
// with framebuffer objects). GL objects are freed only while the context lives: what handles in
// caches (Resources, the engine's own shaders) still hold is freed with the device, and the
// handles then leave the dead context alone.
class GlDevice : public RenderDevice {
public:
    explicit GlDevice(GlSurface surface);
    ~GlDevice() override;

    const char* name() const override { return "GL"; }
    bool drawsPictures() const override { return true; }

    std::unique_ptr<DeviceTexture> CreateTexture(const TextureUpload& upload) override;
    std::unique_ptr<DeviceTarget> CreateTarget(int width, int height, bool layered) override;
    std::unique_ptr<DeviceProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                                 std::string& error) override;

    DeviceTarget* SurfaceTarget() override;
    void BindTarget(DeviceTarget* target, int width, int height) override;
    void Clear(Color color) override;
    void Draw(const DrawCall& call) override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    bool SurfaceSize(int& width, int& height) override;
    void Swap() override;

private:
    struct State;
    std::unique_ptr<State> state_;
    GlSurface surface_;
};

}  // namespace engine
