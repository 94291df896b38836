#include "platform/render/PassChain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/PassFusion.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace engine {
namespace {
// The chain that Graphics::Blit offers its passes to. Each chain remembers the one before it, so
// chains nest and must end in reverse order.
PassChain* gRecording = nullptr;

// Goes through DrawFullScreen rather than Blit, which would offer the copy to the recording chain.
void Copy(RenderDevice& device, RenderTexture& from, RenderTexture& to) {
    std::vector<ShaderValue> values;
    Graphics::AppendFullScreenValues(from, to, values);
    Graphics::DrawFullScreen(device, *BuiltinShaders::Copy(), values, to);
}
}  // namespace

// The key is the overlay flag plus the shaders' serials in order, so the same shaders in another
// order are a separate entry. A failed fusion is stored as null, so it is tried and logged only
// once.
const Shader* PassResources::Fused(const std::vector<std::shared_ptr<Shader>>& stages, bool overlays) {
    std::pair<bool, std::vector<uint64_t>> key{overlays, {}};
    for (const auto& s : stages) key.second.push_back(s->serial());
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        std::vector<const Shader*> plain;
        for (const auto& s : stages) plain.push_back(s.get());
        std::string error;
        Entry entry{stages, overlays ? PassFusion::FuseOverlays(plain, error) : PassFusion::Fuse(plain, error)};
        if (!entry.fused) Log::Write("Screen passes drawn one by one: " + error);
        it = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    return it->second.fused.get();
}

// Pictures are kept by index and used again; a new size only resizes them.
RenderTexture& PassResources::Overlay(size_t index, int width, int height) {
    while (overlays_.size() <= index) overlays_.push_back(std::make_unique<RenderTexture>(width, height));
    overlays_[index]->Resize(width, height);
    return *overlays_[index];
}

PassChain::PassChain(RenderDevice& device, PassResources& resources, RenderTexture& scene, RenderTexture& spare, bool ahead)
    : device_(device), resources_(resources), base_(&scene), latest_(&scene), spare_(spare), previous_(gRecording), ahead_(ahead) {
    gRecording = this;
}

PassChain::~PassChain() {
    // Finish may already have handed recording back, and then there is nothing to restore.
    if (gRecording == this) gRecording = previous_;
}

PassChain* PassChain::recording() { return gRecording; }

bool PassChain::Record(const Texture& source, RenderTexture& destination, const Material* material) {
    std::shared_ptr<Shader> shader = material ? material->shader() : BuiltinShaders::Copy();
    // Only the newest picture can be kept; a shader that does not compile draws nothing at all.
    if (!shader || !shader->Program(device_)) return false;
    if (&source != latest_) {
        if (ahead_) {
            spoiled_ = true;  // nothing may be drawn from a picture not drawn yet
            return true;
        }
        if (!steps_.empty()) DrawSteps(nullptr);
        return false;
    }
    Step step{shader, latest_, {}, {}, &destination, nullptr, {0, 0, 0, 0}};
    if (material) {
        step.quads = material->quads();
        step.under = material->quadsUnder();
        material->AppendValues(step.values);
        for (const ShaderValue& v : step.values)
            if (v.kind == ShaderValue::Kind::Texture) step.textures.push_back(material->GetTexture(v.name));
    }
    steps_.push_back(std::move(step));
    latest_ = &destination;
    destination.MarkWritten();
    return true;
}

void PassChain::Drew(RenderTexture& destination) {
    steps_.clear();
    base_ = latest_ = &destination;
}

// For a fused program, values common to all stages are left out, since AppendFullScreenValues
// supplies them once, and so are those the stage does not declare. The rest are renamed by the
// stage's place within the run: with first = 2, step 3 is stage 1.
std::vector<ShaderValue> PassChain::StepValues(size_t first, size_t end, bool fused) const {
    std::vector<ShaderValue> values;
    for (size_t k = first; k < end; ++k)
        for (const ShaderValue& v : steps_[k].values) {
            if (!fused) {
                values.push_back(v);
            } else if (!PassFusion::IsShared(v.name) && steps_[k].shader->Declares(v.name)) {
                values.push_back(v);
                values.back().name = PassFusion::UniformName(v.name, k - first);
            }
        }
    return values;
}

// Draws the held steps into `last`, or into latest_ when it is null, and returns the number of
// draws made.
int PassChain::DrawSteps(RenderTexture* last) {
    RenderTexture& end = last ? *last : *latest_;
    if (steps_.empty()) {
        // With no steps held, a copy is needed only if the newest picture is not already the
        // wanted one.
        if (!last || latest_ == last) return 0;
        Copy(device_, *latest_, end);
        return 1;
    }
    std::vector<std::shared_ptr<Shader>> stages;
    for (const Step& s : steps_) stages.push_back(s.shader);
    int draws = 0;
    // A single step needs no fusing. If the fused shader is missing or does not compile on this
    // device, the steps are drawn one by one instead.
    if (const Shader* fused = steps_.size() > 1 ? resources_.Fused(stages, false) : nullptr; fused && fused->Program(device_)) {
        std::vector<ShaderValue> values;
        // The fused program reads base_ and writes the end picture directly; the destinations
        // between them get no pixels.
        Graphics::AppendFullScreenValues(*base_, end, values);
        auto own = StepValues(0, steps_.size(), true);
        values.insert(values.end(), own.begin(), own.end());
        Graphics::DrawFullScreen(device_, *fused, values, end);
        draws = 1;
    } else {
        for (size_t k = 0; k < steps_.size(); ++k) {
            // Only the last step is sent to the end picture; the others fill their own
            // destinations, because the next step reads from there.
            RenderTexture& into = k + 1 == steps_.size() ? end : *steps_[k].destination;
            std::vector<ShaderValue> values;
            Graphics::AppendFullScreenValues(*steps_[k].source, into, values);
            values.insert(values.end(), steps_[k].values.begin(), steps_[k].values.end());
            Graphics::DrawFullScreen(device_, *steps_[k].shader, values, into);
            ++draws;
        }
    }
    steps_.clear();
    // Recording goes on after a draw without `last`, so the next step starts from the picture just
    // made.
    if (!last) base_ = latest_;
    return draws;
}

bool PassChain::AllOverlays() const {
    // all_of is true for an empty list, hence the separate test: no steps means no overlay to lay.
    return !steps_.empty() && std::all_of(steps_.begin(), steps_.end(), [&](const Step& s) {
               const auto& overlay = s.shader->Overlay();
               return overlay && overlay->Program(device_);
           });
}

bool PassChain::PrepareOverlays() {
    if (prepared_) return true;
    if (spoiled_ || !AllOverlays()) return false;
    prepared_ = true;
    // The last step's quads are drawn over the picture after the other steps' overlays.
    if (const Step& last = steps_.back(); last.quads && last.shader->Quads() && last.shader->Quads()->Program(device_)) {
        quadSteps_.push_back(std::move(steps_.back()));
        steps_.pop_back();
        if (steps_.empty()) return true;
    }
    // The steps in runs of one resolution, each run fused when it can be (one by one when not).
    struct Run {
        size_t first, end;
        const Shader* program;
        Vector2 scale;
    };
    std::vector<Run> runs;
    Vector2 finest{0, 0};
    for (size_t first = 0; first < steps_.size();) {
        const Vector2 scale = steps_[first].shader->overlayScale();
        size_t end = first + 1;
        while (end < steps_.size() && steps_[end].shader->overlayScale() == scale) ++end;
        std::vector<std::shared_ptr<Shader>> overlays;
        for (size_t k = first; k < end; ++k) overlays.push_back(steps_[k].shader->Overlay());
        const Shader* program = overlays.size() > 1 ? resources_.Fused(overlays, true) : overlays.front().get();
        if (!program || !program->Program(device_)) {
            program = overlays.front().get();
            end = first + 1;
        }
        runs.push_back({first, end, program, scale});
        finest = {std::max(finest.x, scale.x), std::max(finest.y, scale.y)};
        first = end;
    }
    // All the runs are laid one over the other in one picture at the finest resolution among them
    // (on each axis), which is then laid over the screen's picture once: one full-screen blend,
    // whatever the weather. A step drawn as quads does not make it finer (see Finish).
    const RenderTexture& screen = *base_;
    auto size = [&](float scale, int side) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale))); };
    RenderTexture& all = resources_.Overlay(0, size(finest.x, screen.width()), size(finest.y, screen.height()));
    finestScale_ = finest;
    size_t pictures = 1;
    bool first = true;
    for (const Run& run : runs) {
        RenderTexture& into = run.scale == finest ? all : resources_.Overlay(pictures++, size(run.scale.x, screen.width()),
                                                                             size(run.scale.y, screen.height()));
        std::vector<ShaderValue> values;
        Graphics::AppendFullScreenValues(*base_, into, values);
        // An overlay is drawn as the picture it is laid over: the shapes it draws from the
        // picture's proportions stay those of the screen, whatever shares of it the overlay takes.
        for (ShaderValue& v : values)
            if (v.name == "_ScreenParams") {
                const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
                v = ShaderValue::Vector("_ScreenParams", w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h);
            }
        auto own = StepValues(run.first, run.end, run.end - run.first > 1);
        values.insert(values.end(), own.begin(), own.end());
        const BlendMode blend = &into == &all && !first ? BlendMode::Premultiplied : BlendMode::Opaque;
        Graphics::DrawFullScreen(device_, *run.program, values, into, blend);
        ++draws_;
        if (&into != &all) {
            std::vector<ShaderValue> up;
            Graphics::AppendFullScreenValues(into, all, up);
            Graphics::DrawFullScreen(device_, *BuiltinShaders::Copy(), up, all, first ? BlendMode::Opaque : BlendMode::Premultiplied);
            ++draws_;
        }
        first = false;
    }
    overlay_ = &all;
    steps_.clear();
    return true;
}

bool PassChain::UniformVeil(Color& veil) const {
    if (!prepared_ || overlay_ || quadSteps_.empty()) return false;
    veil = {0, 0, 0, 0};
    for (const Step& q : quadSteps_) veil = Over(q.under, veil);  // each laid over those before it
    return veil.a > 0;
}

int PassChain::Finish(RenderTexture& target) {
    if (gRecording == this) gRecording = previous_;
    overlaid_ = PrepareOverlays();
    if (overlaid_) {
        if (base_ != &target) {
            Copy(device_, *base_, target);
            ++draws_;
        }
        // A step drawn as quads lays its veil (one colour) over the other overlays' small picture
        // when there is one: a fraction of the pixels, and the picture is laid over the screen once
        // anyway. Its quads go there too when the picture is fine enough for them on both axes
        // (round flakes stay round), else over the screen once the picture is laid: quads cost
        // little whatever they cover, while a finer small picture would cost every other step a
        // copy into it. Alone, both go over the whole picture, with no full-screen picture to lay.
        auto fineEnough = [&](const Step& q) {
            const Vector2 own = q.shader->overlayScale();
            return finestScale_.x >= own.x && finestScale_.y >= own.y;
        };
        RenderTexture& veils = overlay_ ? *overlay_ : target;
        RenderTexture& into = overlay_ && std::all_of(quadSteps_.begin(), quadSteps_.end(), fineEnough) ? *overlay_ : target;
        auto layOverlay = [&] {
            if (!overlay_) return;
            std::vector<ShaderValue> over;
            Graphics::AppendFullScreenValues(*overlay_, target, over);
            Graphics::DrawFullScreen(device_, *BuiltinShaders::Copy(), over, target, BlendMode::Premultiplied);
            ++draws_;
        };
        for (const Step& q : quadSteps_) {
            if (q.under.a <= 0 || veilDrawn_) continue;
            std::vector<ShaderValue> values;
            Graphics::AppendFullScreenValues(veils, veils, values);
            values.push_back(ShaderValue::Vector("_Color", q.under.r, q.under.g, q.under.b, q.under.a));
            Graphics::DrawFullScreen(device_, *BuiltinShaders::Flat(), values, veils, BlendMode::Premultiplied);
            ++draws_;
        }
        if (&into == &target) layOverlay();
        for (const Step& q : quadSteps_) {
            std::vector<ShaderValue> values;
            Graphics::AppendFullScreenValues(into, into, values);
            values.insert(values.end(), q.values.begin(), q.values.end());
            Graphics::DrawQuads(device_, *q.shader->Quads(), values, *q.quads, into, BlendMode::Premultiplied);
            ++draws_;
        }
        // Laid over the picture as any premultiplied picture is: effect = overlay + picture × (1 − alpha).
        if (&into != &target) layOverlay();
        return draws_;
    }
    if (base_ == &target && !steps_.empty()) {
        // The camera drew into the screen's picture, but these steps read it apart.
        Copy(device_, target, spare_);
        ++draws_;
        for (Step& s : steps_)
            if (s.source == &target) s.source = &spare_;
        base_ = &spare_;
    }
    return draws_ + DrawSteps(&target);
}

}  // namespace engine
