#include "platform/runtime/ContentFolder.h"

#include <memory>

#include "platform/audio/SoundLibrary.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/RenderAssets.h"
#include "platform/services/Resources.h"

namespace engine {

void UseContentFolder(const std::filesystem::path& content, const std::filesystem::path& bakedSounds,
                      const std::filesystem::path& assets) {
    ContentLoader::SetContentRoot(content);
    ContentLoader::InstallResourceLoaders();
    RenderAssets::InstallLoaders();
    RenderAssets::SetContentDirectory(content);  // the shaders come from the same folder
    if (!assets.empty() && assets != RenderAssets::assetsDirectory()) RenderAssets::SetAssetsDirectory(assets);
    // One library of sounds for the folder in use, kept while the folder stays the same: its clips
    // are made once per process.
    static std::unique_ptr<SoundLibrary> sounds;
    static std::filesystem::path soundsFolder, soundsBaked;
    if (!sounds || soundsFolder != content / "sounds" || soundsBaked != bakedSounds) {
        soundsFolder = content / "sounds";
        soundsBaked = bakedSounds;
        sounds = std::make_unique<SoundLibrary>(soundsFolder);
        if (!bakedSounds.empty()) sounds->SetBakedFolder(bakedSounds);
    }
    Resources::SetLoader<const AudioClip>([lib = sounds.get()](const std::string& name) { return lib->Get(name); });
}

}  // namespace engine
