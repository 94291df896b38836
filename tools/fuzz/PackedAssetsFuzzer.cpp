// libFuzzer target for the build's packed pictures (platform/render/TextureFile.cpp) and baked
// clips (platform/audio/BakedClip.cpp), read as the game reads them from its assets folder: the
// input is a picture file, and then a clip file up to its Vorbis stream. (The stream reaches the
// decoder only when it passes the stream's check, which damage does not; a fuzzer forges the check
// at will, and Debian's stb_vorbis, on streams made to pass it, can ask for gigabytes or crash in
// its headers, so the decoder is left to its own fuzzing.)
// Beyond crashes, sanitizer reports and allocations past the limit, a finding is:
//  - a picture read whole whose pixels are not the size of every level its header promises;
//  - a level read alone that is not the same level of the picture read whole;
//  - a clip's stream read that is not the file's bytes after its header.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/BakedClip.h"
#include "platform/render/TextureFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "bonerally-packed-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(pattern);
    }();
    return folder;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Picture(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "p.brtx";
    Write(file, data, size);
    TextureFile header, whole;
    std::string error;
    if (!TextureFile::ReadHeader(file, header, error) || !TextureFile::Read(file, whole, error)) return;
    size_t total = 0;
    for (int l = 0; l < whole.levels(); ++l)
        total += static_cast<size_t>(TextureFile::LevelWidth(whole.width, l)) * TextureFile::LevelWidth(whole.height, l) * 4;
    if (whole.pixels.size() != total) __builtin_trap();
    for (int l = 0; l < whole.levels(); ++l) {
        TextureFile level;
        if (!TextureFile::ReadLevel(file, l, level, error)) __builtin_trap();  // read whole, so each level reads
        const size_t from = whole.levelStart[static_cast<size_t>(l)];
        if (level.pixels.size() > whole.pixels.size() - from ||
            std::memcmp(level.pixels.data(), whole.pixels.data() + from, level.pixels.size()) != 0)
            __builtin_trap();
    }
}

void Clip(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "c.clip";
    Write(file, data, size);
    BakedClip header;
    std::string error;
    if (!BakedClip::ReadHeader(file, header, error)) return;
    std::vector<uint8_t> stream;
    if (!BakedClip::ReadStream(file, header, stream, error)) return;
    constexpr size_t kHeaderBytes = 48;  // the clip's header, before its stream
    if (size < kHeaderBytes + stream.size() || std::memcmp(stream.data(), data + kHeaderBytes, stream.size()) != 0)
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture(data, size);
    Clip(data, size);
    return 0;
}
