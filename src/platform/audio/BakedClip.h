#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A clip as the build keeps it: made from its recipe once, then stored as Ogg Vorbis (a 25 s tune
// in 250 KB instead of 4.5 MB of samples), read with stb_vorbis when the clip is first played. The
// file (little-endian): "BRCLIP2\0", sample rate and channels (u32 each), frames, the stamp of the
// recipe it was made from, the Vorbis stream's length and check (u64 each), then the stream.
struct BakedClip {
    static constexpr std::string_view kExtension = ".clip";

    int sampleRate = 0;
    uint64_t frames = 0;
    uint64_t recipeStamp = 0;
    uint64_t streamBytes = 0;
    uint64_t streamCheck = 0;

    // What a recipe's text is known by (FNV-1a): a clip made from other text is out of date.
    static uint64_t Stamp(std::string_view bytes);
    // The header alone; false with the reason when the file is not a whole clip of this form.
    static bool ReadHeader(const std::filesystem::path& file, BakedClip& out, std::string& error);
    // Every sample of a clip whose header was read, decoded; false with the reason (cut short,
    // damaged) and nothing in `samples` otherwise.
    static bool ReadSamples(const std::filesystem::path& file, const BakedClip& header, std::vector<float>& samples,
                            std::string& error);
    // The Vorbis stream of a clip whose header was read, whole and as it was written (its check
    // holds); false with the reason otherwise.
    static bool ReadStream(const std::filesystem::path& file, const BakedClip& header, std::vector<uint8_t>& stream,
                           std::string& error);
    // The file's bytes: the header, then `vorbis`.
    static std::vector<uint8_t> Bytes(int sampleRate, uint64_t frames, uint64_t recipeStamp, const std::vector<uint8_t>& vorbis);
};

}  // namespace engine
