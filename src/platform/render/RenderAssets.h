#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the renderer finds its files, and the Resources loaders for its types:
//   Texture, Sprite  <assets>/art/<path>.brtx (made by the build from the PNG beside it), else
//                    <assets>/art/<path>.png (a sprite takes pivot and pixels per unit from
//                    <assets>/art/manifest.json when the picture is listed there)
//   Shader           <content>/shaders/<name>.glsl
//   Font             <assets>/fonts/<name>.ttf
// A missing file gives the one "Resource not found" line of Resources and a null resource.
class RenderAssets {
public:
    static const std::filesystem::path& assetsDirectory();  // default: the build's assets folder
    static void SetAssetsDirectory(std::filesystem::path dir);
    static const std::filesystem::path& contentDirectory();  // default: the source tree's content/
    static void SetContentDirectory(std::filesystem::path dir);

    static std::filesystem::path ArtFile(const std::string& path);
    static std::filesystem::path BakedArtFile(const std::string& path);
    static std::filesystem::path ShaderFile(const std::string& name);
    static std::filesystem::path FontFile(const std::string& name);
    // Changes whenever the assets folder does, so caches of what was (not) found there start over.
    static unsigned generation();
    // The UI font the build copied into the assets ("" when the machine had none).
    static std::string defaultFontName();

    // Registers the loaders with Resources; done once, whoever asks first.
    static void InstallLoaders();
};

}  // namespace engine
