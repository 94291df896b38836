#include "platform/render/PassChain.h"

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
PassChain* gRecording = nullptr;
}  // namespace

const Shader* FusedPrograms::For(const std::vector<std::shared_ptr<Shader>>& stages) {
    std::vector<uint64_t> key;
    key.reserve(stages.size());
    for (const auto& s : stages) key.push_back(s->serial());
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        std::vector<const Shader*> plain;
        for (const auto& s : stages) plain.push_back(s.get());
        std::string error;
        Entry entry{stages, PassFusion::Fuse(plain, error)};
        if (!entry.fused) Log::Write("Screen passes drawn one by one: " + error);
        it = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    return it->second.fused.get();
}

PassChain::PassChain(RenderDevice& device, FusedPrograms& programs, RenderTexture& scene)
    : device_(device), programs_(programs), base_(&scene), latest_(&scene), previous_(gRecording) {
    gRecording = this;
}

PassChain::~PassChain() {
    if (gRecording == this) gRecording = previous_;
}

PassChain* PassChain::recording() { return gRecording; }

bool PassChain::Record(const Texture& source, RenderTexture& destination, const Material* material) {
    std::shared_ptr<Shader> shader = material ? material->shader() : BuiltinShaders::Copy();
    // Only the newest picture can be kept; a shader that does not compile draws nothing at all.
    if (&source != latest_ || !shader || !shader->Program(device_)) {
        if (!steps_.empty()) DrawSteps(nullptr);
        return false;
    }
    Step step{shader, latest_, {}, {}, &destination};
    if (material) {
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

int PassChain::DrawSteps(RenderTexture* last) {
    RenderTexture& end = last ? *last : *latest_;
    if (steps_.empty()) {
        if (!last) return 0;
        std::vector<ShaderValue> values;
        Graphics::AppendFullScreenValues(*latest_, end, values);
        Graphics::DrawFullScreen(device_, *BuiltinShaders::Copy(), values, end);
        return 1;
    }
    std::vector<std::shared_ptr<Shader>> stages;
    for (const Step& s : steps_) stages.push_back(s.shader);
    int draws = 0;
    if (const Shader* fused = steps_.size() > 1 ? programs_.For(stages) : nullptr; fused && fused->Program(device_)) {
        std::vector<ShaderValue> values;
        Graphics::AppendFullScreenValues(*base_, end, values);
        for (size_t k = 0; k < steps_.size(); ++k)
            for (const ShaderValue& v : steps_[k].values)
                if (!PassFusion::IsShared(v.name) && steps_[k].shader->Declares(v.name)) {
                    values.push_back(v);
                    values.back().name = PassFusion::UniformName(v.name, k);
                }
        Graphics::DrawFullScreen(device_, *fused, values, end);
        draws = 1;
    } else {
        for (size_t k = 0; k < steps_.size(); ++k) {
            RenderTexture& into = k + 1 == steps_.size() ? end : *steps_[k].destination;
            std::vector<ShaderValue> values;
            Graphics::AppendFullScreenValues(*steps_[k].source, into, values);
            values.insert(values.end(), steps_[k].values.begin(), steps_[k].values.end());
            Graphics::DrawFullScreen(device_, *steps_[k].shader, values, into);
            ++draws;
        }
    }
    steps_.clear();
    if (!last) base_ = latest_;
    return draws;
}

int PassChain::Finish(RenderTexture& target) {
    if (gRecording == this) gRecording = previous_;
    return DrawSteps(&target);
}

}  // namespace engine
