#pragma once
#include <vector>

#include "platform/render/DrawCall.h"
#include "platform/render/SpriteQuads.h"
#include "platform/render/Texture.h"

namespace engine {

class RenderDevice;

// Collects textured quads and draws each run of quads with the same texture in one call.
class QuadBatch {
public:
    // `values` (the matrix and anything else the program reads) apply to every quad until End.
    void Begin(RenderDevice& device, DeviceProgram* program, std::vector<ShaderValue> values,
               BlendMode blend = BlendMode::Premultiplied);
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void Add(const Texture& texture, const Vertex corners[4]);
    // Many quads of one texture, four corners each in the order above.
    void Add(const Texture& texture, const Vertex* corners, size_t quadCount);
    // Quads added from now on are blended so; what was added before is drawn first.
    void SetBlend(BlendMode blend);
    // Quads added from now on are drawn with this program (one that reads the same values).
    void SetProgram(DeviceProgram* program);
    // The program that draws the corners' colours alone, which a picture held as a column with
    // stops (Texture::ColumnTop) is drawn with above its cut; without one, it is drawn from the column.
    // Under a `veil` (premultiplied, as BuiltinShaders' veiled programs lay it), the corners get the
    // colours it leaves: its change of a colour is a straight line, so it holds between them too.
    void SetShadedProgram(DeviceProgram* program, Color veil = {0, 0, 0, 0}) {
        shaded_ = program;
        shadedVeil_ = veil;
    }
    // Quads added from now on are drawn with this value (by its name) in place of the one before.
    void SetValue(const ShaderValue& value);
    // Quads added from now on leave this many rows of the target, from its bottom, as they are.
    void KeepRowsBelow(int rows);
    void End();

private:
    void AddWhole(const Texture& texture, const Vertex corners[4]);
    void AddInHalves(const Texture& texture, const Texture::ColumnTop& top, const Vertex corners[4]);
    // A quad of the part above the cut: in bands of flat colours where it has stops, else from the
    // column (or the whole picture, when the GPU holds it whole).
    void AddColumn(const Texture& texture, const Texture::ColumnTop& top, const Vertex corners[4]);
    void Flush();

    RenderDevice* device_ = nullptr;
    DeviceProgram* program_ = nullptr;
    DeviceProgram* shaded_ = nullptr;
    Color shadedVeil_{0, 0, 0, 0};
    std::vector<ShaderValue> values_;
    const Texture* texture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<float> cuts_;  // AddColumn's, kept so a frame's sky makes no allocation
    BlendMode blend_ = BlendMode::Premultiplied;
    int keepRowsBelow_ = 0;
};

}  // namespace engine
