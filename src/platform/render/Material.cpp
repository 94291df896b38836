/*
 * Keeps named shader values in three maps, for numbers, four-part vectors and textures, and turns
 * them into a flat list for a draw. Setters accept names the shader does not have; nothing is
 * checked against it until the draw.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

bool Material::HasProperty(std::string_view name) const { return shader_ && shader_->HasProperty(name); }

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }
// Colours and vectors share one map, so SetVector replaces a colour of the same name and GetColor
// reads a vector back as r, g, b, a.
void Material::SetColor(const std::string& name, Color value) { vectors_[name] = value; }
void Material::SetVector(const std::string& name, float x, float y, float z, float w) { vectors_[name] = {x, y, z, w}; }
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}
Color Material::GetColor(const std::string& name) const {
    auto it = vectors_.find(name);
    return it != vectors_.end() ? it->second : Color{0, 0, 0, 0};
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : nullptr;
}

// The list holds bare texture pointers. Whoever keeps it beyond the material's next change must
// hold the textures too, as PassChain's steps do. Null textures are left out.
void Material::AppendValues(std::vector<ShaderValue>& out) const {
    for (const auto& [name, v] : floats_) out.push_back(ShaderValue::Float(name, v));
    for (const auto& [name, c] : vectors_) out.push_back(ShaderValue::Vector(name, c.r, c.g, c.b, c.a));
    for (const auto& [name, t] : textures_)
        if (t) out.push_back(ShaderValue::OfTexture(name, t.get()));
}

}  // namespace engine
