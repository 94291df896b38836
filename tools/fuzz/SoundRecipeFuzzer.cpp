// libFuzzer target for sound recipes: the reader (platform/audio/SoundRecipeParser.cpp) and, for
// recipes small enough to make quickly, the synthesiser. Beyond crashes and sanitizer reports, a
// finding is:
//  - a refusal that is not "file:line: what is wrong";
//  - a recipe that reads but makes no sound, starts one past two minutes, or loops with no length;
//  - a clip with a sample that is not a finite number, one louder than the recipe's peak, or a
//    length other than the one the recipe asked for.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/Envelope.h"
#include "platform/audio/SoundRecipeParser.h"
#include "platform/audio/Synthesizer.h"

using namespace engine;

namespace {
// Samples of work (clip length, and each tone's length times its voices) synthesised per input;
// bigger recipes are read but not made, which keeps thousands of runs a second.
constexpr double kMaxWorkSamples = 400000;

double WorkSamples(const SoundRecipe& recipe) {
    double end = 0, voices = 0;
    for (const SoundEvent& e : recipe.events) {
        const double length = Envelope(e.tone).Length();
        end = std::max(end, e.at + length);
        voices += length * static_cast<double>(e.tone.pitches.size()) * (e.tone.detune != 0 ? 2 : 1) *
                  static_cast<double>(std::max<size_t>(e.tone.partials.size(), 1));
    }
    // An echo can ring for up to five seconds past the end.
    return (recipe.length.value_or(end + (recipe.echo.mix > 0 ? 5 : 0)) + voices) * kSynthSampleRate;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SoundRecipe recipe;
    try {
        recipe = ParseSoundRecipe(text, "fuzz.sound");
    } catch (const SoundRecipeError& e) {
        std::string_view what = e.what();
        if (!what.starts_with("fuzz.sound:") || what.find(": ", 11) == std::string_view::npos) __builtin_trap();
        return 0;
    }
    if (recipe.events.empty() || (recipe.loop && !recipe.length)) __builtin_trap();
    for (const SoundEvent& e : recipe.events)
        if (!(e.at >= 0 && e.at <= 120)) __builtin_trap();
    if (WorkSamples(recipe) > kMaxWorkSamples) return 0;

    AudioClipPtr clip = Synthesize(recipe, "fuzz");
    if (!clip || clip->Frames() == 0 || clip->SampleRate() != kSynthSampleRate) __builtin_trap();
    if (recipe.length && clip->Frames() != std::max<size_t>(1, static_cast<size_t>(std::llround(*recipe.length * kSynthSampleRate))))
        __builtin_trap();
    for (float s : clip->Samples())
        if (!std::isfinite(s) || std::abs(s) > recipe.peak * 1.0001f) __builtin_trap();
    return 0;
}
