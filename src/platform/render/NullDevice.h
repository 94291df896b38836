#pragma once
#include "platform/render/RenderDevice.h"

namespace engine {

// The back end for runs without pictures (headless tools, tests without a GPU). It keeps the rules
// that do not need pixels: a program's uniforms are the ones its GLSL text declares, targets and
// textures exist, draws are counted; nothing is drawn and no pixels can be read.
class NullDevice : public RenderDevice {
public:
    const char* name() const override { return "Null"; }
    bool drawsPictures() const override { return false; }

    std::unique_ptr<DeviceTexture> CreateTexture(const TextureUpload& upload) override;
    std::unique_ptr<DeviceTarget> CreateTarget(int width, int height, bool layered) override;
    std::unique_ptr<DeviceProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                                 std::string& error) override;

    void BindTarget(DeviceTarget* target, int width, int height) override;
    void Clear(Color) override {}
    void Draw(const DrawCall& call) override;
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }
    bool SurfaceSize(int&, int&) override { return false; }
    void Swap() override {}
};

}  // namespace engine
