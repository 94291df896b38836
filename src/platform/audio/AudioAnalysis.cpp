/*
 * Measures sound samples: their level, their strongest frequency, and a compact fingerprint that
 * can be compared with another. Frequency and fingerprint both rest on PowerSpectrum, which
 * windows the samples and hands them to the in-place Fft. Fingerprint first trims the quiet ends
 * through Sounding, then scales bands and envelope against the sound itself, so overall volume
 * drops out before FingerprintDistance adds up the differences.
 */
#include "platform/audio/AudioAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace engine {
namespace {

constexpr int kBands = 32;
constexpr int kEnvelopePoints = 32;
constexpr float kLowestHz = 60.0f, kHighestHz = 10000.0f;

// Transforms data in place, unscaled. The size must be a power of two, since both loops below
// halve or double their way through it.
void Fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    // Sorts the elements into bit-reversed order, j counting from the top bit down: for n = 8, i =
    // 1 pairs with j = 4. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Joins neighbouring half-length transforms into lengths 2, 4, 8 and so on up to n.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const auto even = data[i + k];
                const auto odd = data[i + k + length / 2] * w;
                data[i + k] = even + odd;
                data[i + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

// Power spectrum of a Hann-windowed stretch, zero-padded to n (a power of two).
std::vector<double> PowerSpectrum(std::span<const float> samples, size_t n) {
    std::vector<std::complex<double>> data(n);
    const size_t used = std::min(samples.size(), n);
    for (size_t i = 0; i < used; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(used));
        data[i] = samples[i] * window;
    }
    Fft(data);
    std::vector<double> power(n / 2);
    // For real input the upper half of the spectrum mirrors the lower, so the bins below n / 2 are
    // enough.
    for (size_t i = 0; i < n / 2; ++i) power[i] = std::norm(data[i]);
    return power;
}

// The part of a sound between its first and last samples louder than -40 dB of its peak.
std::span<const float> Sounding(std::span<const float> samples) {
    const float threshold = Peak(samples) * 0.01f;
    // Silence has no peak to measure against, and a threshold of 0 would trim nothing.
    if (threshold <= 0.0f) return {};
    size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) < threshold) ++first;
    while (last > first && std::abs(samples[last - 1]) < threshold) --last;
    return samples.subspan(first, last - first);
}

}  // namespace

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::vector<float> ToMono(std::span<const float> stereo) {
    // A trailing sample without a partner is dropped.
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    return mono;
}

float DominantFrequency(std::span<const float> samples, int sampleRate) {
    if (samples.size() < 16 || Peak(samples) == 0.0f) return 0.0f;
    // n is the first power of two that holds the samples, at most 131072; samples beyond that are
    // ignored. Transforming at twice n narrows the bins: 48000 samples at 48 kHz give n = 65536
    // and bins about 0.37 Hz apart.
    size_t n = 1;
    while (n < samples.size() && n < (1u << 17)) n <<= 1;
    const auto power = PowerSpectrum(samples.first(std::min(samples.size(), n)), n * 2);
    // Bin 0 is the constant offset, not a tone, so it cannot win. The search also leaves out the
    // last bin, which has no right-hand neighbour.
    size_t best = 1;
    for (size_t i = 2; i + 1 < power.size(); ++i)
        if (power[i] > power[best]) best = i;
    // A parabola through the peak bin and its neighbours (in log power) finds the true peak.
    double offset = 0.0;
    if (best + 1 < power.size()) {
        // The tiny addend keeps the logarithm finite for an empty bin. With a = 1, b = 3, c = 2
        // the bend is -3 and the offset +0.17 bins, towards the louder neighbour.
        const double a = std::log(power[best - 1] + 1e-30), b = std::log(power[best] + 1e-30), c = std::log(power[best + 1] + 1e-30);
        const double bend = a - 2.0 * b + c;
        if (bend < 0.0) offset = 0.5 * (a - c) / bend;
    }
    return static_cast<float>((static_cast<double>(best) + offset) * sampleRate / static_cast<double>(power.size() * 2));
}

SoundFingerprint Fingerprint(std::span<const float> samples, int sampleRate) {
    SoundFingerprint print;
    print.bands.assign(kBands, 0.0f);
    print.envelope.assign(kEnvelopePoints, 0.0f);
    const auto sounding = Sounding(samples);
    if (sounding.empty()) return print;
    print.seconds = static_cast<float>(sounding.size()) / static_cast<float>(sampleRate);

    constexpr size_t kFrame = 2048;
    std::vector<double> bands(kBands, 0.0);
    // Bands are equally wide in log frequency, each reaching about 1.17 times as high as the one
    // before. 440 Hz gives ln(440 / 60) / 0.16 = 12.5, so it falls in band 12.
    const double bandRatio = std::log(kHighestHz / kLowestHz) / kBands;
    // Frames overlap by half, so what the window fades at one frame's edge counts near the middle
    // of the next.
    for (size_t start = 0; start < sounding.size(); start += kFrame / 2) {
        const auto power = PowerSpectrum(sounding.subspan(start, std::min(kFrame, sounding.size() - start)), kFrame);
        for (size_t bin = 1; bin < power.size(); ++bin) {
            const double hz = static_cast<double>(bin) * sampleRate / kFrame;
            if (hz < kLowestHz || hz >= kHighestHz) continue;
            bands[static_cast<size_t>(std::log(hz / kLowestHz) / bandRatio)] += power[bin];
        }
    }
    double total = 0.0;
    // The root turns summed power into amplitude, so one strong band outweighs the others less;
    // dividing by the total then makes the shares add up to 1.
    for (double& band : bands) total += (band = std::sqrt(band));
    for (int i = 0; i < kBands; ++i) print.bands[i] = total > 0.0 ? static_cast<float>(bands[i] / total) : 0.0f;

    float loudest = 0.0f;
    for (int i = 0; i < kEnvelopePoints; ++i) {
        // Below 32 samples some stretches come out empty, and the minimum of 1 makes each read a
        // sample.
        const size_t from = sounding.size() * i / kEnvelopePoints, to = sounding.size() * (i + 1) / kEnvelopePoints;
        print.envelope[i] = Rms(sounding.subspan(from, std::max<size_t>(to - from, 1)));
        loudest = std::max(loudest, print.envelope[i]);
    }
    for (float& point : print.envelope) point = loudest > 0.0f ? point / loudest : 0.0f;
    return print;
}

SoundFingerprint Fingerprint(const AudioClip& clip) { return Fingerprint(clip.Samples(), clip.SampleRate()); }

float FingerprintDistance(const SoundFingerprint& a, const SoundFingerprint& b) {
    float spectrum = 0.0f, shape = 0.0f;
    for (size_t i = 0; i < std::min(a.bands.size(), b.bands.size()); ++i) spectrum += std::abs(a.bands[i] - b.bands[i]);
    for (size_t i = 0; i < std::min(a.envelope.size(), b.envelope.size()); ++i) shape += std::abs(a.envelope[i] - b.envelope[i]);
    shape /= static_cast<float>(std::max<size_t>(a.envelope.size(), 1));
    // The logarithm treats twice as long and half as long alike: either adds 0.5 × 0.69 = 0.35 to
    // the distance. If either sound has no length, the term is fixed at 1.
    const float length = a.seconds > 0.0f && b.seconds > 0.0f ? std::abs(std::log(a.seconds / b.seconds)) : 1.0f;
    return spectrum + 0.5f * shape + 0.5f * length;
}

}  // namespace engine
