/*
 * Gathers quads into one vertex and index list and sends them to the device as a single draw call.
 * Begin sets the shared state, quads and state changes then come in drawing order, and End sends
 * what is left. A change of texture, blend, program or kept rows first flushes the quads waiting,
 * so they are drawn with the state they were added under.
 */
#include "platform/render/QuadBatch.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {
// 16-bit indices reach 65535 vertices.
constexpr size_t kMaxQuads = 16000;
}  // namespace

// Adding 0.5 before the cast rounds to nearest: colour (1, 0.5, 0) at alpha 0.5 becomes the bytes
// 128, 64, 0, 128.
void PremultipliedBytes(Color c, Vertex& v) {
    float a = Mathf::Clamp01(c.a);
    auto byte = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    v.r = byte(c.r * a);
    v.g = byte(c.g * a);
    v.b = byte(c.b * a);
    v.a = byte(a);
}

void QuadBatch::Begin(RenderDevice& device, DeviceProgram* program, std::vector<ShaderValue> values, BlendMode blend) {
    device_ = &device;
    program_ = program;
    values_ = std::move(values);
    // The texture value must stay last, because Flush fills it in through values_.back().
    values_.push_back(ShaderValue::OfTexture("_MainTex", nullptr));
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    blend_ = blend;
    keepRowsBelow_ = 0;
}

void QuadBatch::Add(const Texture& texture, const Vertex corners[4]) {
    // A full batch is flushed too: with 16000 quads the highest index is 63999, which still fits
    // 16 bits.
    if (&texture != texture_ || vertices_.size() / 4 >= kMaxQuads) {
        Flush();
        texture_ = &texture;
    }
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(base + i));
}

void QuadBatch::Add(const Texture& texture, const Vertex* corners, size_t quadCount) {
    for (size_t i = 0; i < quadCount; ++i) Add(texture, corners + i * 4);
}

void QuadBatch::SetBlend(BlendMode blend) {
    if (blend == blend_) return;
    Flush();
    blend_ = blend;
}

void QuadBatch::SetProgram(DeviceProgram* program) {
    if (program == program_) return;
    Flush();
    program_ = program;
}

void QuadBatch::KeepRowsBelow(int rows) {
    if (rows == keepRowsBelow_) return;
    Flush();
    keepRowsBelow_ = rows;
}

void QuadBatch::Flush() {
    // Without a device or program the waiting quads are dropped, not kept for later.
    if (vertices_.empty() || !device_ || !program_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    values_.back().texture = texture_;
    DrawCall call;
    call.program = program_;
    call.values = &values_;
    call.vertices = vertices_.data();
    call.vertexCount = vertices_.size();
    call.indices = indices_.data();
    call.indexCount = indices_.size();
    call.blend = blend_;
    call.keepRowsBelow = keepRowsBelow_;
    device_->Draw(call);
    vertices_.clear();
    indices_.clear();
}

void QuadBatch::End() {
    Flush();
    texture_ = nullptr;
}

}  // namespace engine
