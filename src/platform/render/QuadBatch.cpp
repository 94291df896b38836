/*
 * Gathers quads in arrays on the CPU and sends them as one indexed draw when something changes
 * that a draw can have only one of: texture, program, blend, values or kept rows. Begin comes
 * first, setters and Add may then alternate freely, and End draws what is left; quads reach the
 * device in the order they were added. Textures are held by bare pointer, so each must live until
 * its run is flushed. A texture with a column top is first split at its cut, and the part above
 * may become bands of plain vertex colours.
 */
#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/BuiltinShaders.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {
// 16-bit indices reach 65535 vertices.
constexpr size_t kMaxQuads = 16000;
}  // namespace

// Alpha is clamped before it multiplies the colour; the 0.5 rounds to nearest, so red 1 at alpha
// 0.5 stores 128 in both bytes.
void PremultipliedBytes(Color c, Vertex& v) {
    float a = Mathf::Clamp01(c.a);
    auto byte = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    v.r = byte(c.r * a);
    v.g = byte(c.g * a);
    v.b = byte(c.b * a);
    v.a = byte(a);
}

// Quads still waiting are dropped, not drawn. The shaded program and its veil are reset too, so
// SetShadedProgram has to come after this.
void QuadBatch::Begin(RenderDevice& device, DeviceProgram* program, std::vector<ShaderValue> values, BlendMode blend) {
    device_ = &device;
    program_ = program;
    shaded_ = nullptr;
    shadedVeil_ = {0, 0, 0, 0};
    values_ = std::move(values);
    // Must stay the last entry: Flush writes the run's texture into back(), and SetValue leaves
    // that slot out of its search.
    values_.push_back(ShaderValue::OfTexture("_MainTex", nullptr));
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    blend_ = blend;
    keepRowsBelow_ = 0;
}

namespace {
// The vertex at share t of the way from a to b, for t in 0..1; bytes are rounded, so 200 to 100 at
// 0.25 gives 175.
Vertex Between(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    Vertex v;
    v.x = mix(a.x, b.x), v.y = mix(a.y, b.y), v.z = mix(a.z, b.z);
    v.u = mix(a.u, b.u), v.v = mix(a.v, b.v);
    v.r = mixByte(a.r, b.r), v.g = mixByte(a.g, b.g), v.b = mixByte(a.b, b.b), v.a = mixByte(a.a, b.a);
    return v;
}
}  // namespace

void QuadBatch::Add(const Texture& texture, const Vertex corners[4]) {
    // A picture held as two is drawn from both (Texture::ColumnTop): known once it is on the GPU.
    if (device_ && device_->drawsPictures() && texture.Resolve(*device_))
        if (const Texture::ColumnTop* top = texture.columnTop()) {
            AddInHalves(texture, *top, corners);
            return;
        }
    AddWhole(texture, corners);
}

void QuadBatch::AddInHalves(const Texture& texture, const Texture::ColumnTop& top, const Vertex corners[4]) {
    const float cut = top.splitV;
    auto lower = [this, &texture, &top](Vertex quad[4]) {
        // Scales the array it is given, which is why callers pass local copies and never the
        // caller's own corners.
        for (int i = 0; i < 4; ++i) quad[i].v *= top.lowerV;  // the GPU's copy: the lower half, or whole
        AddWhole(texture, quad);
    };
    bool above = true, below = true;
    for (int i = 0; i < 4; ++i) above = above && corners[i].v >= cut, below = below && corners[i].v <= cut;
    Vertex quad[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (above) return AddColumn(texture, top, corners);
    // Quads are cut along a row; one whose texture coordinates run askew (no quad of the game's)
    // is drawn from the lower half alone: above the cut it shows the half's top row.
    if (below || corners[0].v != corners[1].v || corners[2].v != corners[3].v) return lower(quad);
    // Cut along the row: bottom edge to the cut, the cut to the top edge.
    const float t = (cut - corners[0].v) / (corners[3].v - corners[0].v);
    // With v from 0 at the bottom to 1 at the top and a cut at 0.25, t is 0.25. The divisor cannot
    // be zero here, as one edge lies below the cut and the other above. Setting v to the cut
    // exactly keeps rounding from leaving either part slightly across it.
    Vertex left = Between(corners[0], corners[3], t), right = Between(corners[1], corners[2], t);
    left.v = right.v = cut;
    Vertex bottom[4] = {corners[0], corners[1], right, left};
    Vertex upper[4] = {left, right, corners[2], corners[3]};
    // A quad drawn upside down has its larger v at the bottom edge, so there the bottom piece
    // belongs to the column.
    const bool bottomBelow = corners[0].v < cut;
    if (bottomBelow) {
        lower(bottom);
        AddColumn(texture, top, upper);
    } else {
        AddColumn(texture, top, bottom);
        lower(upper);
    }
}

void QuadBatch::AddColumn(const Texture& texture, const Texture::ColumnTop& top, const Vertex corners[4]) {
    const std::vector<Texture::ColumnStop>& stops = top.stops;
    const float vBottom = corners[0].v, vTop = corners[3].v;
    // Bands need a program for plain colours, two stops to blend between, and v constant along
    // each edge; equal edges would also divide by zero when the cuts are worked out.
    if (!shaded_ || stops.size() < 2 || corners[1].v != vBottom || corners[2].v != vTop || vBottom == vTop)
        return AddWhole(top.column ? *top.column : texture, corners);
    // The gradient's colour at v, as the GPU would have blended the column's texels there.
    auto colourAt = [&stops](float v, uint8_t out[4]) {
        // i is the stop at or above v, starting at 1 so that i - 1 exists; stops have to rise in
        // v. Between stops at 0.2 and 0.6, v = 0.3 gives t = 0.25, and the clamp holds the end
        // colours beyond them.
        size_t i = 1;
        while (i + 1 < stops.size() && stops[i].v < v) ++i;
        const Texture::ColumnStop &a = stops[i - 1], &b = stops[i];
        const float t = std::clamp((v - a.v) / (b.v - a.v), 0.0f, 1.0f);
        for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(std::lround(a.rgba[c] + (b.rgba[c] - a.rgba[c]) * t));
    };
    // What the veiled programs would make of the corners' colours, blended so.
    const ShaderValue veil = BuiltinShaders::VeilValue(shadedVeil_, blend_);
    // Tints the corner first, then lays the veil on the result. The veil's addition is scaled by
    // the tinted alpha because colours are premultiplied; alpha itself is left unchanged.
    auto tinted = [&](Vertex v, const uint8_t g[4]) {
        auto times = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
        v.r = times(v.r, g[0]), v.g = times(v.g, g[1]), v.b = times(v.b, g[2]), v.a = times(v.a, g[3]);
        if (shadedVeil_.a > 0) {
            const float alpha = static_cast<float>(v.a);
            auto veiled = [&](uint8_t c, float adds) {
                return static_cast<uint8_t>(std::lround(std::clamp(c * veil.data[3] + adds * alpha, 0.0f, 255.0f)));
            };
            v.r = veiled(v.r, veil.data[0]), v.g = veiled(v.g, veil.data[1]), v.b = veiled(v.b, veil.data[2]);
        }
        v.u = v.v = 0.5f;
        return v;
    };
    // Cut across at every stop between the quad's bottom and top edges, from its bottom edge up.
    std::vector<float>& cuts = cuts_;
    // Cuts are shares of the way from bottom edge to top edge. On a quad running from v 0.8 down
    // to 0.2, stops at 0.35 and 0.5 become 0.75 and 0.5, hence the sort. Stops lying exactly on an
    // edge are left out, as they would add bands of no height.
    cuts.assign(1, 0.0f);
    const float lo = std::min(vBottom, vTop), hi = std::max(vBottom, vTop);
    for (const Texture::ColumnStop& s : stops)
        if (s.v > lo && s.v < hi) cuts.push_back((s.v - vBottom) / (vTop - vBottom));
    cuts.push_back(1);
    std::sort(cuts.begin(), cuts.end());
    const Texture& white = *Texture::White();  // read by no pixel: it keeps the bands a run of their own
    DeviceProgram* const drawing = program_;
    // Switching flushes quads waiting under the other program, and switching back below flushes
    // the bands, so the drawing order holds.
    SetProgram(shaded_);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Vertex band[4] = {Between(corners[0], corners[3], cuts[i]), Between(corners[1], corners[2], cuts[i]),
                          Between(corners[1], corners[2], cuts[i + 1]), Between(corners[0], corners[3], cuts[i + 1])};
        uint8_t below[4], above[4];
        colourAt(band[0].v, below);
        colourAt(band[3].v, above);
        band[0] = tinted(band[0], below), band[1] = tinted(band[1], below);
        band[2] = tinted(band[2], above), band[3] = tinted(band[3], above);
        AddWhole(white, band);
    }
    SetProgram(drawing);
}

void QuadBatch::AddWhole(const Texture& texture, const Vertex corners[4]) {
    // A full batch restarts even with the same texture: 16000 quads use indices up to 63999, which
    // still fit in 16 bits.
    if (&texture != texture_ || vertices_.size() / 4 >= kMaxQuads) {
        Flush();
        texture_ = &texture;
    }
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles sharing the diagonal from bottom-left to top-right.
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

// Needs Begin to have run, since it relies on the last slot being there. An unchanged value
// returns early, so repeating it does not split a run.
void QuadBatch::SetValue(const ShaderValue& value) {
    // The picture's own value stays last (Flush fills it in).
    auto it = std::find_if(values_.begin(), values_.end() - 1, [&](const ShaderValue& v) { return v.name == value.name; });
    if (it != values_.end() - 1 && it->kind == value.kind && std::equal(std::begin(value.data), std::end(value.data), it->data) &&
        it->texture == value.texture)
        return;
    // Waiting quads must be drawn with the old value before it is overwritten. Flush does not
    // resize values_, so `it` stays valid.
    Flush();
    if (it != values_.end() - 1) *it = value;
    else values_.insert(values_.end() - 1, value);
}

void QuadBatch::KeepRowsBelow(int rows) {
    if (rows == keepRowsBelow_) return;
    Flush();
    keepRowsBelow_ = rows;
}

void QuadBatch::Flush() {
    // Without a device or program the quads are discarded, so they cannot turn up in a later draw.
    if (vertices_.empty() || !device_ || !program_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    values_.back().texture = texture_;
    // The call points into this batch's own arrays, so they are cleared only after Draw returns.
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
    // Makes the next Add start a new run. Program, values and blend stay as set until the next
    // Begin.
    texture_ = nullptr;
}

}  // namespace engine
