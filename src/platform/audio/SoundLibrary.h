#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synthesizer.h"

namespace engine {

// The game's sounds by name, made from the recipes in one folder (NAME.sound) the first
// time each is asked for and kept from then on.
class SoundLibrary {
public:
    explicit SoundLibrary(std::filesystem::path folder, int sampleRate = kSynthSampleRate);
    // The clips the build made (NAME.clip, see BakedClip) are read from `folder` instead of being
    // made again while they were made from the recipe as it is; the game starts faster. One that
    // is cut short or damaged is said once in the log.
    void SetBakedFolder(std::filesystem::path folder) { baked_ = std::move(folder); }

    // The clip, or nullptr when there is no such recipe or it is broken; either is said
    // once in the log, naming the file (and the line).
    AudioClipPtr Get(std::string_view name);
    // Makes every recipe of the folder now; returns how many could not be made.
    int LoadAll();
    // The recipes in the folder, sorted.
    std::vector<std::string> Names() const;

    // Reads and makes one recipe file. Throws SoundRecipeError naming the file and line.
    static AudioClipPtr Make(const std::filesystem::path& file, int sampleRate = kSynthSampleRate);

    static constexpr std::string_view kExtension = ".sound";

private:
    AudioClipPtr ReadBaked(const std::string& name, const std::filesystem::path& recipe) const;
    std::filesystem::path folder_;
    std::filesystem::path baked_;
    int sampleRate_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;  // nullptr remembers a failure
};

}  // namespace engine
