// Reading recipes and turning them into sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AudioTestClips.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/NoteNames.h"
#include "platform/audio/SoundRecipeParser.h"
#include "platform/audio/Synthesizer.h"

namespace engine::test {
namespace {

// Takes recipe text through the parser and the synthesizer to a finished clip. The parser tests
// stop halfway and look at the events, their times, pitches, holds and gains, or at the error
// thrown; the synthesizer tests use the whole path and measure the samples. The file name passed
// in matters, because it opens each error message and seeds the parser's randomness. Measured
// stretches are picked to miss attacks, releases and glides unless those are the point.
AudioClipPtr Make(const std::string& text) { return Synthesize(ParseSoundRecipe(text, "test.sound"), "test"); }

TEST(NoteNames, LettersSharpsFlatsAndHz) {
    EXPECT_FLOAT_EQ(*NoteFrequency("A4"), 440.0f);
    // Nine semitones below A4: 440 times 2 to the power of -9/12.
    EXPECT_NEAR(*NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(*NoteFrequency("Bb3"), *NoteFrequency("A#3"));
    EXPECT_NEAR(*NoteFrequency("A5") / *NoteFrequency("A4"), 2.0f, 1e-5f);
    // A plain number is taken as a frequency in Hz.
    EXPECT_FLOAT_EQ(*NoteFrequency("123.5"), 123.5f);
    // Refused are missing or unknown letters, a missing octave, an octave of two digits, trailing
    // characters, and numbers that are not above zero.
    for (const char* bad : {"", "H4", "A", "A10", "C#", "4x", "0", "-3"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(SoundRecipe, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"tone note=A4\nbeep", 2, "unknown statement 'beep'"},
        {"# comment\n\ntone wav=sine", 3, "unknown setting 'wav'"},
        {"tone gain=loud", 1, "'gain' needs a number, not 'loud'"},
        {"tone gain=9", 1, "'gain' must be 0 to 4"},
        {"tone note=H4", 1, "'H4' is not a note"},
        {"tone wave=sqare", 1, "'wave' is sine, triangle, square, saw or noise"},
        {"tone note=A4\nnotes lead step=1 : C4", 2, "no instrument named 'lead'"},
        {"instrument x\nnotes x : C4", 2, "needs 'step='"},
        {"instrument x\nnotes x step=1", 2, "lists its notes after ' : '"},
        {"instrument x\nnotes x step=1 : C4*0", 2, "'hold' must be 1 to 64"},
        {"instrument x\npattern x step=1 : x.y.", 2, "not 'y'"},
        {"tone at=1\ntempo 120", 2, "'tempo' must come before"},
        {"loop\ntone hold=1", 1, "a looping sound needs a 'length'"},
        {"# nothing but a comment\n", 2, "the recipe makes no sound"},
        {"tone vibrato=5", 1, "'vibrato' needs two numbers"},
        {"instrument x\nscatter x from=2 to=1 count=3", 2, "'to' must come after 'from'"},
        {"tone gain=", 1, "needs the form key=value"},
        {"peak 0.5 0.6\ntone", 1, "'peak' takes one value"},
        {"instrument x hold=60\ntrain x count=100 step=0.01", 2, "too much sound"},
    };
    for (const Case& c : cases) {
        try {
            ParseSoundRecipe(c.text, "content/sounds/broken.sound");
            // Reached only if nothing was thrown; without it a mistake that is accepted would pass
            // unseen.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SoundRecipeError& error) {
            const std::string what = error.what();
            // A search limited to position 0 tests that the message starts with the file and line.
            EXPECT_EQ(what.rfind("content/sounds/broken.sound:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(SoundRecipe, SharpsAreNotComments) {
    const auto recipe = ParseSoundRecipe("tone note=F#4 # a comment after a space\n#tone note=C4", "test.sound");
    // The '#' inside F#4 belongs to the note, while one after a space or at the start of a line
    // opens a comment. That leaves one event.
    ASSERT_EQ(recipe.events.size(), 1u);
    EXPECT_NEAR(recipe.events[0].tone.pitches[0], *NoteFrequency("F#4"), 1e-3f);
}

TEST(SoundRecipe, MelodiesAndPatternsPlaceNotesOnTheBeat) {
    // At tempo 120 a beat is 0.5 s, so step=0.5 is 0.25 s. The first line fills four steps, note,
    // rest and a chord of two steps, and played twice it ends at 2.0 s, where A4 begins. The
    // pattern's at=8 is in beats, so it starts at 4.0 s.
    const auto recipe = ParseSoundRecipe(
        "tempo 120\n"
        "instrument lead legato=0.5 gain=0.4\n"
        "notes lead step=0.5 times=2 : C4 - E4+G4*2 |\n"
        "notes lead step=1 : A4\n"  // carries on where the previous line ended
        "pattern lead at=8 step=0.5 soft=0.25 : x.o\n",
        "test.sound");
    struct Expected {
        double at;
        size_t notes;
        float hold, gain;
    };
    // Melody holds are length times legato: 0.25 s gives 0.125 and the 0.5 s chord gives 0.25.
    // Pattern hits hold 0.1 s whatever the step, and the soft hit has gain 0.4 times 0.25, which
    // is 0.1.
    const Expected expected[] = {{0.0, 1, 0.125f, 0.4f}, {0.5, 2, 0.25f, 0.4f}, {1.0, 1, 0.125f, 0.4f}, {1.5, 2, 0.25f, 0.4f},
                                 {2.0, 1, 0.25f, 0.4f},  {4.0, 1, 0.1f, 0.4f},  {4.5, 1, 0.1f, 0.1f}};
    ASSERT_EQ(recipe.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(recipe.events[i].at, expected[i].at, 1e-9) << i;
        EXPECT_EQ(recipe.events[i].tone.pitches.size(), expected[i].notes) << i;
        EXPECT_NEAR(recipe.events[i].tone.hold, expected[i].hold, 1e-6f) << i;
        EXPECT_NEAR(recipe.events[i].tone.gain, expected[i].gain, 1e-6f) << i;
    }
}

TEST(SoundRecipe, TrainGapsGrowAndScatterStaysInItsSpan) {
    const auto recipe = ParseSoundRecipe(
        "instrument tick\n"
        "train tick at=1 count=4 step=0.1 growth=2 fade=0.5\n"
        "scatter tick from=2 to=3 count=50 spread=3\n",
        "test.sound");
    ASSERT_EQ(recipe.events.size(), 54u);
    // The gap doubles after each tick: 0.1, 0.2, then 0.4 s. The gains checked below halve, from
    // 0.5 to 0.0625.
    const double trainAt[] = {1.0, 1.1, 1.3, 1.7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(recipe.events[i].at, trainAt[i], 1e-6);
        EXPECT_NEAR(recipe.events[i].tone.gain, 0.5f * std::pow(0.5f, static_cast<float>(i)), 1e-6f);
    }
    // Events keep the order of the recipe's lines here, so the scatter starts after the four of
    // the train.
    for (size_t i = 4; i < recipe.events.size(); ++i) {
        EXPECT_GE(recipe.events[i].at, 2.0);
        EXPECT_LE(recipe.events[i].at, 3.0);
        // Twelve times log2 of the ratio is the distance in semitones from 440 Hz. Spread allows 3
        // either way, and the extra 0.001 is for rounding.
        EXPECT_NEAR(std::log2(recipe.events[i].tone.pitches[0] / 440.0f) * 12.0f, 0.0f, 3.001f);
    }
    // Same file name, same sound: the randomness is seeded.
    const auto again = ParseSoundRecipe("instrument tick\nscatter tick from=2 to=3 count=5", "test.sound");
    const auto other = ParseSoundRecipe("instrument tick\nscatter tick from=2 to=3 count=5", "other.sound");
    EXPECT_EQ(again.events[0].at, ParseSoundRecipe("instrument tick\nscatter tick from=2 to=3 count=5", "test.sound").events[0].at);
    EXPECT_NE(again.events[0].at, other.events[0].at);
}

TEST(Synthesizer, ToneHasItsPitchPeakAndLength) {
    const auto clip = Make("peak 0.5\nloudness 1\ntone note=A4 attack=0.01 hold=0.5 release=0.1");
    // Hold plus release: the 0.01 s attack lies within the hold and adds nothing.
    EXPECT_NEAR(clip->Length(), 0.6f, 0.001f);
    EXPECT_NEAR(Peak(clip->Samples()), 0.5f, 1e-4f);
    EXPECT_NEAR(DominantFrequency(clip->Samples(), clip->SampleRate()), 440.0f, 1.0f);
}

TEST(Synthesizer, GlidesEndOnTheirTargetNote) {
    const auto clip = Make("tone wave=triangle note=A3 to=A5 glide=0.1 hold=0.6");
    // From 0.2 to 0.45 s, after the 0.1 s glide and before the hold ends at 0.6 s.
    const auto tail = std::span(clip->Samples()).subspan(kRate / 5, kRate / 4);
    EXPECT_NEAR(DominantFrequency(tail, kRate), 880.0f, 2.0f);
}

TEST(Synthesizer, LowpassTakesTheEdgeOffASaw) {
    const auto bright = Make("tone wave=saw note=220 hold=0.5");
    const auto soft = Make("tone wave=saw note=220 hold=0.5 lowpass=500");
    // Compares the twelfth harmonic, 2640 Hz, with the fundamental. As a ratio it ignores how loud
    // each clip came out overall.
    const auto high = [](const AudioClipPtr& clip) { return ToneLevel(clip->Samples(), 220 * 12) / ToneLevel(clip->Samples(), 220); };
    EXPECT_LT(high(soft), high(bright) * 0.05f);
}

TEST(Synthesizer, LoudSoundsAreTurnedDownToTheLoudnessCap) {
    // A square wave's rms is close to its peak, so at peak 0.9 it would be far over the cap of
    // 0.2. The cap wins, and the peak stays below what was asked for.
    const auto square = Make("peak 0.9\nloudness 0.2\ntone wave=square note=A4 hold=0.5");
    EXPECT_NEAR(Rms(std::span(square->Samples()).subspan(kRate / 10, kRate / 10)), 0.2f, 0.01f);
    EXPECT_LT(Peak(square->Samples()), 0.9f);
}

TEST(Synthesizer, LoopsJoinWithoutAClickOrADip) {
    // A tone that is not a whole number of cycles per loop, held through the join: its end
    // and its start only meet smoothly, at full strength, once it is tuned to the loop.
    const auto looped = Make("length 0.5\nloop\ntone note=101.3 attack=0.03 hold=0.5 release=0.03");
    const auto& samples = looped->Samples();
    EXPECT_LT(SeamRoughness(samples), 1.1f);
    // The first 30 ms are where the release, carried over the join, overlaps the attack. The two
    // must add up to the level found midway.
    const float atJoin = Rms(std::span(samples).first(kRate * 3 / 100));
    const float midway = Rms(std::span(samples).subspan(kRate / 5, kRate / 20));
    EXPECT_NEAR(atJoin / midway, 1.0f, 0.05f);
    // The same stretch cut out of a longer tone does click: the measure can tell.
    const auto cut = Make("length 0.5\ntone note=101.3 attack=0.03 hold=1");
    // Ends in mid-tone, at full strength after about 49.6 cycles, while its start rises from zero,
    // so the join jumps.
    std::vector<float> raw(cut->Samples().begin(), cut->Samples().end() - kRate / 100);
    EXPECT_GT(SeamRoughness(raw), 1.5f);
}

TEST(Synthesizer, SoundRingingPastTheLoopComesBackAtTheStart) {
    // The tone runs from 0.8 to 1.21 s in a loop of 1 s, so its last 0.21 s must be heard at the
    // start.
    const auto clip = Make("length 1\nloop\ntone note=A4 at=0.8 attack=0.01 hold=0.4 release=0.01");
    EXPECT_EQ(clip->Frames(), static_cast<size_t>(kRate));
    EXPECT_GT(Rms(std::span(clip->Samples()).first(kRate / 10)), 0.1f);
    // 0.25 to 0.5 s lies between the end of the carried-over tail and the tone's start, so it must
    // be silent.
    EXPECT_LT(Rms(std::span(clip->Samples()).subspan(kRate / 4, kRate / 4)), 1e-4f);
}

}  // namespace
}  // namespace engine::test
