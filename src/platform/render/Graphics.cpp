/*
 * Turns a blit between two pictures into one indexed draw on the current device. A blit first
 * offers itself to the recording PassChain, which may take it over; otherwise the shared values,
 * then the material's, are gathered and drawn as a quad covering the destination. PassChain also
 * calls the value and draw helpers directly, to draw its kept steps. Both draw helpers look up
 * program and target before binding anything, and mark the destination written only after drawing.
 */
#include "platform/render/Graphics.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Material.h"
#include "platform/render/PassChain.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderStages.h"

namespace engine {
namespace {

void FullScreenDraw(const Texture& source, RenderTexture& destination, const Shader& shader, const Material* material) {
    RenderDevice* device = RenderDevice::current();
    if (!device) return;
    if (&source == &destination) {
        // GL cannot read a picture while drawing into it.
        Log::Write("Graphics::Blit: source and destination are the same picture; nothing drawn");
        return;
    }
    PassChain* chain = PassChain::recording();
    // True means the chain has dealt with the blit, so nothing is drawn here. On false, any steps
    // it held that this source may depend on have been drawn already, or the shader has no
    // program.
    if (chain && chain->Record(source, destination, material)) return;
    if (!shader.Program(*device)) return;
    std::vector<ShaderValue> values;
    values.reserve(8);
    Graphics::AppendFullScreenValues(source, destination, values);
    if (material) material->AppendValues(values);
    Graphics::DrawFullScreen(*device, shader, values, destination);
    // Makes the destination the chain's newest picture, so a following blit that reads it can be
    // recorded.
    if (chain) chain->Drew(destination);
}

}  // namespace

void Graphics::AppendFullScreenValues(const Texture& source, const RenderTexture& destination,
                                      std::vector<ShaderValue>& values) {
    float t = static_cast<float>(Time::time());
    float w = static_cast<float>(destination.width()), h = static_cast<float>(destination.height());
    float sw = static_cast<float>(source.width()), sh = static_cast<float>(source.height());
    values.push_back(ShaderValue::OfMatrix(kMatrixUniform, Matrix4::Identity()));
    values.push_back(ShaderValue::OfTexture("_MainTex", &source));
    // At t = 10 this gives (0.5, 10, 20, 30).
    values.push_back(ShaderValue::Vector("_Time", t / 20.0f, t, t * 2.0f, t * 3.0f));
    // For a 200×100 destination: (200, 100, 1.005, 1.01). The texel size below comes from the
    // source instead.
    values.push_back(ShaderValue::Vector("_ScreenParams", w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));
    values.push_back(ShaderValue::Vector("_MainTex_TexelSize", 1.0f / sw, 1.0f / sh, sw, sh));
}

void Graphics::DrawFullScreen(RenderDevice& device, const Shader& shader, const std::vector<ShaderValue>& values,
                              RenderTexture& destination, BlendMode blend) {
    DeviceProgram* program = shader.Program(device);
    if (!program) return;
    DeviceTarget* target = destination.Target(device);
    // A device without pictures may go on with a null target, so its draws are still issued.
    if (!target && device.drawsPictures()) return;
    // Clip-space corners from -1 to 1 carry texture coordinates from 0 to 1; the identity matrix
    // leaves them in place.
    static const Vertex quad[4] = {
        {-1, -1, 0, 0, 0, 255, 255, 255, 255},
        {1, -1, 0, 1, 0, 255, 255, 255, 255},
        {1, 1, 0, 1, 1, 255, 255, 255, 255},
        {-1, 1, 0, 0, 1, 255, 255, 255, 255}};
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    device.BindTarget(target, destination.width(), destination.height());
    DrawCall call;
    call.program = program;
    call.values = &values;
    call.vertices = quad;
    call.vertexCount = 4;
    call.indices = indices;
    call.indexCount = 6;
    call.blend = blend;
    device.Draw(call);
    destination.MarkWritten();
}

void Graphics::DrawQuads(RenderDevice& device, const Shader& shader, const std::vector<ShaderValue>& values,
                         const std::vector<Vertex>& corners, RenderTexture& destination, BlendMode blend) {
    DeviceProgram* program = shader.Program(device);
    // Corners short of a full quad are dropped: 10 corners make 2 quads. The cap keeps the highest
    // index at 16383 × 4 − 1 = 65531.
    const size_t quads = std::min<size_t>(corners.size() / 4, 16383);  // 16-bit indices
    if (!program || quads == 0) return;
    DeviceTarget* target = destination.Target(device);
    if (!target && device.drawsPictures()) return;
    static std::vector<uint16_t> indices;
    // The table is kept between calls and only grows, starting after the quads it already covers;
    // quad 2 adds 8, 9, 10, 8, 10, 11.
    for (size_t q = indices.size() / 6; q < quads; ++q)
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + static_cast<size_t>(corner)));
    device.BindTarget(target, destination.width(), destination.height());
    DrawCall call;
    call.program = program;
    call.values = &values;
    call.vertices = corners.data();
    call.vertexCount = quads * 4;
    call.indices = indices.data();
    // Counted from this call's quads, since the table may hold more from an earlier, larger call.
    call.indexCount = quads * 6;
    call.blend = blend;
    device.Draw(call);
    destination.MarkWritten();
}

void Graphics::Blit(const Texture& source, RenderTexture& destination) {
    FullScreenDraw(source, destination, *BuiltinShaders::Copy(), nullptr);
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material& material) {
    if (!material.shader()) return;
    FullScreenDraw(source, destination, *material.shader(), &material);
}

}  // namespace engine
