/*
 * Packs a Vorbis stream behind a fixed header and reads it back, giving up at the first check that
 * does not hold. ReadHeader fills a BakedClip, which the caller hands to ReadStream for the
 * verified bytes or to ReadSamples, which calls ReadStream and decodes the result. The header and
 * the stream are read by separate openings of the file, so both calls need the same path.
 */
#include "platform/audio/BakedClip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
constexpr char kMagic[8] = {'B', 'R', 'C', 'L', 'I', 'P', '2', '\0'};  // 1 held the samples unpacked
// Magic, two u32 and four u64 make 48 bytes, which is also the offset of the stream. The offsets
// in ReadHeader and the order in Bytes must change together with it.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 * 4;
constexpr uint64_t kLongestClip = 44100ull * 60 * 10;  // ten minutes: nothing the game plays is longer

// Returns false so that a caller can report and leave in one statement. The reasons are worded to
// follow a file's name.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Goes from the last byte down, so the lowest byte comes first in the file whatever the machine's
// own order: 44 AC 00 00 gives 0xAC44, which is 44100.
uint64_t Get(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

uint64_t BakedClip::Stamp(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::vector<uint8_t> BakedClip::Bytes(int sampleRate, uint64_t frames, uint64_t recipeStamp, const std::vector<uint8_t>& vorbis) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, 1, 4);  // mono: every clip of the game is
    Put(out, frames, 8);
    Put(out, recipeStamp, 8);
    Put(out, vorbis.size(), 8);
    // The check covers the stream alone; the header's fields are only tested for range.
    Put(out, Stamp({reinterpret_cast<const char*>(vorbis.data()), vorbis.size()}), 8);
    out.insert(out.end(), vorbis.begin(), vorbis.end());
    return out;
}

bool BakedClip::ReadHeader(const std::filesystem::path& file, BakedClip& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot be opened");
    std::array<uint8_t, kHeaderBytes> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return Fail(error, "is cut short");
    if (!std::equal(std::begin(kMagic), std::end(kMagic), h.begin())) return Fail(error, "is not a clip of this build's form");
    out.sampleRate = static_cast<int>(Get(&h[8], 4));
    const uint64_t channels = Get(&h[12], 4);
    out.frames = Get(&h[16], 8);
    out.recipeStamp = Get(&h[24], 8);
    out.streamBytes = Get(&h[32], 8);
    out.streamCheck = Get(&h[40], 8);
    // The frame limit is tested before frames * 8, so the product cannot overflow. It also bounds
    // the stream to 211,745,536 bytes, which fits the int that ReadSamples passes to the decoder.
    if (out.sampleRate < 8000 || out.sampleRate > 192000 || channels != 1 || out.frames > kLongestClip ||
        out.streamBytes > out.frames * 8 + 65536)
        return Fail(error, "has a damaged header");
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Bytes beyond the stream are accepted; only a shorter file is refused.
    if (ec || size < kHeaderBytes + out.streamBytes)
        return Fail(error, "is cut short (" + std::to_string(ec ? 0 : size) + " of " + std::to_string(kHeaderBytes + out.streamBytes) + " bytes)");
    return true;
}

// On failure the stream may hold zeros or damaged bytes, so use it only after true.
bool BakedClip::ReadStream(const std::filesystem::path& file, const BakedClip& header, std::vector<uint8_t>& stream,
                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    stream.assign(header.streamBytes, 0);
    if (!in || !in.seekg(static_cast<std::streamoff>(kHeaderBytes)) ||
        !in.read(reinterpret_cast<char*>(stream.data()), static_cast<std::streamsize>(stream.size())))
        return Fail(error, "is cut short");
    if (Stamp({reinterpret_cast<const char*>(stream.data()), stream.size()}) != header.streamCheck)
        return Fail(error, "is damaged");
    return true;
}

bool BakedClip::ReadSamples(const std::filesystem::path& file, const BakedClip& header, std::vector<float>& samples,
                            std::string& error) {
    samples.clear();
    std::vector<uint8_t> stream;
    if (!ReadStream(file, header, stream, error)) return false;
    int vorbisError = 0;
    // The decoder reads straight from the stream's memory, so the vector is declared first and
    // outlives it.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> vorbis(
        stb_vorbis_open_memory(stream.data(), static_cast<int>(stream.size()), &vorbisError, nullptr), stb_vorbis_close);
    if (!vorbis) return Fail(error, "is damaged (no Vorbis stream)");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 || static_cast<int>(info.sample_rate) != header.sampleRate)
        return Fail(error, "is damaged (the stream is not what its header says)");
    samples.resize(header.frames);
    size_t got = 0;
    // Asks for at most 65,536 samples at a time: 100,000 frames take one call for 65,536 and one
    // for 34,464. A result of 0 means the stream ended early, and leaving the loop there keeps it
    // from running forever.
    while (got < samples.size()) {
        const int n = stb_vorbis_get_samples_float_interleaved(vorbis.get(), 1, samples.data() + got,
                                                               static_cast<int>(std::min<size_t>(samples.size() - got, 1 << 16)));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got != samples.size()) {
        samples.clear();
        return Fail(error, "is damaged (" + std::to_string(got) + " of " + std::to_string(header.frames) + " samples)");
    }
    return true;
}

}  // namespace engine
