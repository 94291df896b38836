/*
 * Builds the paths of art, shader and font files from two folders that can be changed at run time,
 * and registers with Resources a loader for each type read from them. A loader turns a name into a
 * path, returns null when no regular file is there, and otherwise builds the object from the file.
 * The sprite loader goes back through Resources for its texture, so the two share one choice
 * between baked and plain pictures.
 */
#include "platform/render/RenderAssets.h"

#include <fstream>
#include <sstream>

#include "platform/render/Font.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteManifest.h"
#include "platform/render/Texture.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {
// A static inside a function is built at the first call, so the folder is ready even for code that
// runs during static initialisation.
std::filesystem::path& AssetsDir() {
    static std::filesystem::path dir = BONERALLY_DEFAULT_ASSETS_DIR;
    return dir;
}
std::filesystem::path& ContentDir() {
    static std::filesystem::path dir = BONERALLY_DEFAULT_CONTENT_DIR;
    return dir;
}
unsigned gGeneration = 0;
// The error_code form does not throw: a path that cannot be examined counts as missing, and so
// does a folder.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

const std::filesystem::path& RenderAssets::assetsDirectory() { return AssetsDir(); }
void RenderAssets::SetAssetsDirectory(std::filesystem::path dir) {
    AssetsDir() = std::move(dir);
    // The manifest lies in the assets folder, so entries read from the old one must not be applied
    // to pictures of the new one.
    SpriteManifest::Forget();
    ++gGeneration;
}
const std::filesystem::path& RenderAssets::contentDirectory() { return ContentDir(); }
void RenderAssets::SetContentDirectory(std::filesystem::path dir) { ContentDir() = std::move(dir); }

// The extension is appended to the text, not swapped in, so a name with a dot keeps all of it:
// "a/b.c" gives "a/b.c.png".
std::filesystem::path RenderAssets::ArtFile(const std::string& path) { return AssetsDir() / "art" / (path + ".png"); }
std::filesystem::path RenderAssets::BakedArtFile(const std::string& path) {
    return AssetsDir() / "art" / (path + TextureFile::kExtension);
}
std::filesystem::path RenderAssets::ShaderFile(const std::string& name) {
    return ContentDir() / "shaders" / (name + ".glsl");
}
std::filesystem::path RenderAssets::FontFile(const std::string& name) { return AssetsDir() / "fonts" / (name + ".ttf"); }
unsigned RenderAssets::generation() { return gGeneration; }
std::string RenderAssets::defaultFontName() { return BONERALLY_DEFAULT_FONT; }

void RenderAssets::InstallLoaders() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    Resources::SetLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
        // The build's form loads without decoding; a picture on its own (a test's) is read as it is.
        auto file = BakedArtFile(path);
        if (!Exists(file)) file = ArtFile(path);
        if (!Exists(file)) return nullptr;
        auto texture = Texture::FromFile(file);
        if (texture) texture->SetName(path);
        return texture;
    });
    Resources::SetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        // Tested before the texture is asked for, so a missing picture is reported once, for the
        // sprite, and not for its texture as well.
        if (!Exists(ArtFile(path)) && !Exists(BakedArtFile(path))) return nullptr;
        auto texture = Resources::Load<Texture>(path);
        if (!texture) return nullptr;
        SpriteManifest::Entry entry = SpriteManifest::Find(path);
        // Repeat is set on the texture itself, so it holds for whatever else draws with that same
        // object.
        if (entry.tiled) texture->SetRepeat(true, entry.tiledVertically);
        // The rectangle is in pixels and covers the whole picture: {0, 0, 64, 32} for one of 64 by
        // 32.
        auto sprite = Sprite::Create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                     entry.pivot, entry.pixelsPerUnit);
        sprite->SetName(path);
        return sprite;
    });
    Resources::SetLoader<Shader>([](const std::string& name) -> std::shared_ptr<Shader> {
        auto file = ShaderFile(name);
        if (!Exists(file)) return nullptr;
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return Shader::FromSource(name, text.str());
    });
    Resources::SetLoader<Font>([](const std::string& name) -> std::shared_ptr<Font> {
        auto file = FontFile(name);
        if (!Exists(file)) return nullptr;
        return Font::FromFile(file);
    });
}

}  // namespace engine
