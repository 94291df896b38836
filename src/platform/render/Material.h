#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

namespace engine {

class Shader;
class Texture;

// Values for the uniforms of one shader. A value whose name the shader lacks is kept but never
// reaches the GPU; HasProperty tells which names count.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    bool HasProperty(std::string_view name) const;

    void SetFloat(const std::string& name, float value);
    void SetColor(const std::string& name, Color value);
    void SetVector(const std::string& name, float x, float y, float z, float w);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);

    // What was set (0, clear black and null when nothing was).
    float GetFloat(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    // Every value set, for a draw call.
    void AppendValues(std::vector<ShaderValue>& out) const;

    // Quads (four corners each, in clip space) the shader's quads variant may draw in place of its
    // full-screen overlay (see Shader), over `under`, a premultiplied colour laid over the whole
    // picture first (a veil; none when clear); a screen pass's chain decides which is drawn.
    void SetQuads(std::vector<Vertex> quads, Color under = {0, 0, 0, 0}) {
        quads_ = std::make_shared<const std::vector<Vertex>>(std::move(quads));
        quadsUnder_ = under;
    }
    const std::shared_ptr<const std::vector<Vertex>>& quads() const { return quads_; }
    Color quadsUnder() const { return quadsUnder_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::shared_ptr<const std::vector<Vertex>> quads_;
    Color quadsUnder_{0, 0, 0, 0};
};

}  // namespace engine
