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

// What the screen passes of a renderer keep from frame to frame: fused programs by the shaders
// they run (made once; see PassFusion) and the smaller pictures overlays are drawn into.
class PassResources {
public:
    // Null when the stages cannot be fused; the reason is logged once.
    const Shader* Fused(const std::vector<std::shared_ptr<Shader>>& stages, bool overlays);
    // The index-th overlay picture, at this size.
    RenderTexture& Overlay(size_t index, int width, int height);

private:
    struct Entry {
        std::vector<std::shared_ptr<Shader>> stages;  // kept so their serials stay theirs
        std::shared_ptr<Shader> fused;
    };
    std::map<std::pair<bool, std::vector<uint64_t>>, Entry> entries_;
    std::vector<std::unique_ptr<RenderTexture>> overlays_;
};

// The screen passes of one camera, kept as they blit and drawn when the camera is done. While a
// chain records, a blit of its newest picture through a shader is kept as a step instead of drawn
// (the destination counts as written), and the next pass blits from that destination in turn.
// At the end the steps are drawn into the screen's picture:
//  - when every step's shader draws an overlay (see Shader), the overlays are drawn at the lower
//    resolution their shaders ask for (those of one resolution fused in one draw), laid one over
//    the other in one small picture, and that is laid over the camera's picture (which may already
//    be the screen's picture itself) in one full-screen blend; the last step may instead be drawn
//    as the quads its material holds, when its shader can (Shader::Quads): into that small picture
//    when the other steps made one as fine as the quads' own resolution, else straight over the
//    camera's picture (after the small picture, if any);
//  - else as one fused draw when their shaders allow it, or one draw each, the last one straight
//    into the screen's picture, so no pass needs a copy.
// A blit the chain cannot keep first draws the steps so far, then draws as usual.
class PassChain {
public:
    // `scene`: the camera's picture; `spare`: a picture the chain may move it to, when it is the
    // screen's picture and the steps turn out to need it apart. `ahead`: the passes run before the
    // camera has drawn (their overlays need nothing of the picture); a blit the chain cannot keep
    // then spoils it, and nothing is drawn.
    PassChain(RenderDevice& device, PassResources& resources, RenderTexture& scene, RenderTexture& spare,
              bool ahead = false);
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

    // When every step draws an overlay: draws the overlays now (they need nothing of the picture)
    // and returns true; Finish then lays them over the picture.
    bool PrepareOverlays();
    bool spoiled() const { return spoiled_; }
    // Once the overlays are prepared: when all the steps lay over the whole picture is veils of
    // one colour (the quads' `under`, no overlay picture), those veils as one premultiplied
    // colour. The camera may draw it into its drawings (BuiltinShaders' veiled programs); it says
    // so with VeilDrawn, and Finish then draws only the quads.
    bool UniformVeil(Color& veil) const;
    void VeilDrawn() { veilDrawn_ = true; }

    // Ends the recording and draws the result into `target`. Returns how many full-screen draws
    // it took.
    int Finish(RenderTexture& target);
    // Finish drew overlays: the camera may draw straight into the screen's picture next time.
    bool overlaid() const { return overlaid_; }

private:
    struct Step {
        std::shared_ptr<Shader> shader;
        RenderTexture* source;
        std::vector<ShaderValue> values;                 // the material's, by their own names
        std::vector<std::shared_ptr<Texture>> textures;  // what the values point at, held
        RenderTexture* destination;
        std::shared_ptr<const std::vector<Vertex>> quads;  // the material's, if any
        Color under{0, 0, 0, 0};                           // and the colour laid under them
    };
    // Draws the kept steps so `latest_` holds its picture; the last step into `last` if given.
    int DrawSteps(RenderTexture* last);
    bool AllOverlays() const;
    // The values of steps [first, end) for one program: by their own names, or renamed per stage.
    std::vector<ShaderValue> StepValues(size_t first, size_t end, bool fused) const;

    RenderDevice& device_;
    PassResources& resources_;
    RenderTexture* base_;    // a real picture: the steps start from it
    RenderTexture* latest_;  // what the steps make, once drawn
    RenderTexture& spare_;
    std::vector<Step> steps_;
    PassChain* previous_;
    bool ahead_;
    bool spoiled_ = false;
    bool overlaid_ = false;
    bool prepared_ = false;
    bool veilDrawn_ = false;
    RenderTexture* overlay_ = nullptr;  // the overlays laid one over the other, once drawn (none: only quads)
    Vector2 finestScale_{0, 0};         // its share of the picture's width and height
    std::vector<Step> quadSteps_;        // the last step, when it is drawn as quads
    int draws_ = 0;
};

}  // namespace engine
