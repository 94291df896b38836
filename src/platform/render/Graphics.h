#pragma once

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Full-screen draws between pictures on the current device.
class Graphics {
public:
    // Copies source into destination.
    static void Blit(const Texture& source, RenderTexture& destination);
    // Draws source into destination through the material's shader, which reads the source as
    // `_MainTex`. Draws nothing (and leaves destination unwritten) when the shader is missing or
    // does not compile.
    static void Blit(const Texture& source, RenderTexture& destination, const Material& material);
};

}  // namespace engine
