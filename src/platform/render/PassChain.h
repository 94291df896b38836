#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawCall.h"

namespace engine {

class Material;
class RenderDevice;
class RenderTexture;
class Shader;
class Texture;

// Fused programs by the shaders they run, made once and kept with the renderer (see PassFusion).
class FusedPrograms {
public:
    // Null when the stages cannot be fused; the reason is logged once.
    const Shader* For(const std::vector<std::shared_ptr<Shader>>& stages);

private:
    struct Entry {
        std::vector<std::shared_ptr<Shader>> stages;  // kept so their serials stay theirs
        std::shared_ptr<Shader> fused;
    };
    std::map<std::vector<uint64_t>, Entry> entries_;
};

// The screen passes of one camera, kept as they blit and drawn when the camera is done. While a
// chain records, a blit of its newest picture through a shader is kept as a step instead of drawn
// (the destination counts as written), and the next pass blits from that destination in turn.
// At the end the steps are drawn into the screen's picture: as one fused draw when their shaders
// allow it, else one draw each, the last one straight into the screen's picture, so no pass needs
// a copy. A blit the chain cannot keep first draws the steps so far, then draws as usual.
class PassChain {
public:
    PassChain(RenderDevice& device, FusedPrograms& programs, RenderTexture& scene);
    ~PassChain();
    PassChain(const PassChain&) = delete;
    PassChain& operator=(const PassChain&) = delete;

    // The chain that keeps blits now, if any.
    static PassChain* recording();

    // Called by Graphics::Blit (material null for a plain copy): true when the blit was kept as a
    // step. When it cannot be kept, the steps so far are drawn first, and Drew() follows the draw.
    bool Record(const Texture& source, RenderTexture& destination, const Material* material);
    // A blit the chain did not keep drew into `destination`: the steps go on from there.
    void Drew(RenderTexture& destination);

    // The picture the next pass reads, and the one whose pictures it must not write.
    RenderTexture& latest() const { return *latest_; }
    RenderTexture& base() const { return *base_; }
    size_t steps() const { return steps_.size(); }

    // Ends the recording and draws the result into `target` (neither the base nor a step's
    // destination). Returns how many full-screen draws it took.
    int Finish(RenderTexture& target);

private:
    struct Step {
        std::shared_ptr<Shader> shader;
        RenderTexture* source;
        std::vector<ShaderValue> values;  // the material's, by their own names
        std::vector<std::shared_ptr<Texture>> textures;  // what the values point at, held
        RenderTexture* destination;
    };
    // Draws the kept steps so `latest_` holds its picture; the last step into `last` if given.
    int DrawSteps(RenderTexture* last);

    RenderDevice& device_;
    FusedPrograms& programs_;
    RenderTexture* base_;    // a real picture: the steps start from it
    RenderTexture* latest_;  // what the steps make, once drawn
    std::vector<Step> steps_;
    PassChain* previous_;
};

}  // namespace engine
