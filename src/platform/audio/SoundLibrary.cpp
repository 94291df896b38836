/*
 * Finds, makes and keeps clips by name. Get looks in clips_ first, then tries ReadBaked, then
 * falls back to Make, which parses the recipe and synthesizes it. LoadAll runs Get over Names, so
 * later calls to Get find its results ready. ReadBaked is reached only on a name's first request,
 * so SetBakedFolder must come before the sounds it is to serve are asked for.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/audio/BakedClip.h"
#include "platform/audio/SoundRecipeParser.h"
#include "platform/core/Log.h"

namespace engine {

SoundLibrary::SoundLibrary(std::filesystem::path folder, int sampleRate)
    : folder_(std::move(folder)), sampleRate_(sampleRate) {}

AudioClipPtr SoundLibrary::Make(const std::filesystem::path& file, int sampleRate) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SoundRecipeError(file.string() + ": the recipe cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const SoundRecipe recipe = ParseSoundRecipe(text.str(), file.string());
    return Synthesize(recipe, file.stem().string(), sampleRate);
}

AudioClipPtr SoundLibrary::Get(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    AudioClipPtr clip;
    // The name must be a bare file name: "ui/click" counts as having no recipe, and the file
    // system is not even asked.
    const bool plainName = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    const std::filesystem::path file = folder_ / (std::string(name) + std::string(kExtension));
    if (!plainName || !std::filesystem::is_regular_file(file)) {
        Log::Write("Sound '" + std::string(name) + "' has no recipe (looked for " + file.string() + ")");
    } else {
        clip = ReadBaked(std::string(name), file);
        // Only recipe errors are caught. Any other exception leaves Get before the clip is stored,
        // so the next call tries that name again.
        if (!clip) try {
                clip = Make(file, sampleRate_);
            } catch (const SoundRecipeError& error) {
                Log::Write(std::string("Sound recipe error: ") + error.what());
            }
    }
    // A null clip is stored as well, so a recipe added or mended later is not noticed by this
    // library.
    clips_.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr SoundLibrary::ReadBaked(const std::string& name, const std::filesystem::path& recipe) const {
    if (baked_.empty()) return nullptr;
    const auto file = baked_ / (name + std::string(BakedClip::kExtension));
    // With an error code the check reports trouble as "not a file" instead of throwing.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) return nullptr;  // made from its recipe, as always
    BakedClip header;
    std::string error;
    if (!BakedClip::ReadHeader(file, header, error)) {
        Log::Write("Sound '" + name + "': " + file.string() + " " + error + ": made from its recipe instead");
        return nullptr;
    }
    // A clip made from other text than the recipe's is out of date: the recipe makes it anew.
    std::ifstream in(recipe, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The stamp covers the recipe's whole text, so even a changed comment in it makes the baked
    // clip stale. A different sample rate does too, and neither is logged.
    if (header.recipeStamp != BakedClip::Stamp(text.str()) || header.sampleRate != sampleRate_) return nullptr;
    // The samples wait until the clip is first played; by then a file that no longer holds them
    // whole leaves the clip silent.
    return std::make_shared<AudioClip>(name, sampleRate_, header.frames, [file, name, header] {
        // This runs after ReadBaked has returned, which is why file, name and header are captured
        // by copy.
        std::vector<float> samples;
        std::string why;
        if (!BakedClip::ReadSamples(file, header, samples, why))
            Log::Write("Sound '" + name + "' could no longer be read: " + file.string() + " " + why + ": it stays silent");
        return samples;
    });
}

int SoundLibrary::LoadAll() {
    int failed = 0;
    for (const std::string& name : Names())
        if (!Get(name)) ++failed;
    return failed;
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened yields no entries, so Names is empty and LoadAll returns 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file() && entry.path().extension() == kExtension) names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes LoadAll work in the same order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
