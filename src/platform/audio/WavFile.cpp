/*
 * Writes float samples as a 16-bit PCM WAV file: a 44-byte header, then the samples, with Put16
 * and Put32 laying numbers out low byte first on any machine, as the format asks.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {
void Put32(std::ofstream& out, uint32_t v) {
    const char bytes[] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char bytes[] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // head make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // Clamped before the cast, since a louder sample would wrap round in 16 bits: 1.5 becomes
    // 32767, not a negative number.
    for (float s : samples) Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return static_cast<bool>(out);
}

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
    return WriteWav(file, clip.Samples(), 1, clip.SampleRate());
}

}  // namespace engine
