#pragma once
#include <vector>

#include "platform/render/DrawCall.h"

namespace engine {

class Material;
class RenderDevice;
class RenderTexture;
class Shader;
class Texture;

// Full-screen draws between pictures on the current device.
class Graphics {
public:
    // Copies source into destination.
    static void Blit(const Texture& source, RenderTexture& destination);
    // Draws source into destination through the material's shader, which reads the source as
    // `_MainTex`. Draws nothing (and leaves destination unwritten) when the shader is missing or
    // does not compile. While a camera's screen passes run, the draw may be kept and made later
    // together with the passes after it (see PassChain); the destination counts as written at once.
    static void Blit(const Texture& source, RenderTexture& destination, const Material& material);

    // The values every full-screen draw of source into destination gets: the matrix, the source
    // as _MainTex, _Time, _ScreenParams and _MainTex_TexelSize.
    static void AppendFullScreenValues(const Texture& source, const RenderTexture& destination,
                                       std::vector<ShaderValue>& values);
    // One full-screen draw of the program with these values into destination.
    static void DrawFullScreen(RenderDevice& device, const Shader& shader, const std::vector<ShaderValue>& values,
                               RenderTexture& destination, BlendMode blend = BlendMode::Opaque);
    // Quads (four corners each, in clip space, as a full-screen draw's matrix leaves them) drawn with
    // the program into destination; at most 16383 of them.
    static void DrawQuads(RenderDevice& device, const Shader& shader, const std::vector<ShaderValue>& values,
                          const std::vector<Vertex>& corners, RenderTexture& destination, BlendMode blend);
};

}  // namespace engine
