#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <fstream>
#include <sstream>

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
    const bool plainName = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    const std::filesystem::path file = folder_ / (std::string(name) + std::string(kExtension));
    if (!plainName || !std::filesystem::is_regular_file(file)) {
        Log::Write("Sound '" + std::string(name) + "' has no recipe (looked for " + file.string() + ")");
    } else {
        clip = ReadBaked(std::string(name), file);
        if (!clip) try {
                clip = Make(file, sampleRate_);
                WriteBaked(*clip);
            } catch (const SoundRecipeError& error) {
                Log::Write(std::string("Sound recipe error: ") + error.what());
            }
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

namespace {
// A baked clip: a short header, then the samples as 32-bit floats in this machine's byte order.
constexpr char kBakedMagic[8] = {'B', 'R', 'C', 'L', 'I', 'P', '1', '\0'};
struct BakedHeader {
    char magic[8];
    uint32_t sampleRate;
    uint32_t reserved;
    uint64_t frames;
};
}  // namespace

AudioClipPtr SoundLibrary::ReadBaked(const std::string& name, const std::filesystem::path& recipe) const {
    if (baked_.empty()) return nullptr;
    const auto file = baked_ / (name + ".clip");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;  // nor a pipe to wait on: made again
    auto bakedTime = std::filesystem::last_write_time(file, error);
    if (error || bakedTime < std::filesystem::last_write_time(recipe, error) || error) return nullptr;
    std::ifstream in(file, std::ios::binary);
    BakedHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kBakedMagic), std::end(kBakedMagic), header.magic) ||
        header.sampleRate != static_cast<uint32_t>(sampleRate_))
        return nullptr;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size != sizeof header + header.frames * sizeof(float)) return nullptr;  // torn or foreign
    // The samples wait until the clip is first played; by then the file is read again from where
    // they start, and one that no longer holds them leaves the clip silent.
    const size_t frames = header.frames;
    return std::make_shared<AudioClip>(name, sampleRate_, frames, [file, name, frames] {
        std::vector<float> samples(frames);
        std::ifstream again(file, std::ios::binary);
        std::error_code ignored;
        if (std::filesystem::file_size(file, ignored) != sizeof(BakedHeader) + frames * sizeof(float) ||
            !again.seekg(sizeof(BakedHeader)) ||
            !again.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)))) {
            Log::Write("Sound '" + name + "' could no longer be read from " + file.string() + ": it stays silent");
            samples.clear();
        }
        return samples;
    });
}

void SoundLibrary::WriteBaked(const AudioClip& clip) const {
    if (baked_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(baked_, error);
    BakedHeader header{};
    std::copy(std::begin(kBakedMagic), std::end(kBakedMagic), header.magic);
    header.sampleRate = static_cast<uint32_t>(clip.SampleRate());
    header.frames = clip.Frames();
    // Written whole to a temporary name and renamed, so a reader never sees half a clip.
    const auto file = baked_ / (clip.Name() + ".clip");
    const auto temp = baked_ / (clip.Name() + ".clip.partial");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(clip.Samples().data()),
                  static_cast<std::streamsize>(clip.Samples().size() * sizeof(float)));
        if (!out) {
            std::filesystem::remove(temp, error);
            return;  // a read-only folder just means the clip is made again next time
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) std::filesystem::remove(temp, error);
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
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file() && entry.path().extension() == kExtension) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
