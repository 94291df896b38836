// The game's own sounds, made from content/sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "AudioTestClips.h"
#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/BakedClip.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/bake/ClipEncoder.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace engine::test {
namespace {

// Checks the game's sound recipes in two ways: as the shipped set, and with a small folder of
// recipes written for the test. Tests of the shipped set share one library and judge its clips by
// measurement: peak, length, edges, loop joins and spectral fingerprints, the last also after a
// trip through the mixer. Tests on the temporary folder build their own libraries, because they
// depend on what a library has already loaded, logged or found in its baked folder. The log is
// part of the expected result, so it is cleared before the steps whose lines are counted.
const std::filesystem::path kSounds = BONERALLY_CONTENT_DIR "/sounds";

// Counts from 1, so a stem of "horn_truck_" with a count of 9 gives horn_truck_1 to horn_truck_9.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}
const std::vector<std::string> kTruckHorns = Numbered("horn_truck_", 9);
const std::vector<std::string> kKidCarHorns = Numbered("horn_kidcar_", 8);

// The library is made once for the whole file; making every clip takes a moment.
SoundLibrary& Library() {
    // Built at the first call, not at program start, and kept afterwards, so a clip one test has
    // asked for is already there for the next.
    static SoundLibrary library(kSounds);
    return library;
}

// Where the sound's energy sits, in Hz, from its fingerprint bands.
float CentreHz(const AudioClip& clip) {
    // The weighted mean band, counted at band middles, is divided by the number of bands to give a
    // place from 0 to 1, which is then spread geometrically over 60 to 10000 Hz. A place of 0.5
    // gives 60 times the square root of 166.7, about 775 Hz, not the arithmetic middle of 5030.
    const auto print = Fingerprint(clip);
    double sum = 0.0, weight = 0.0;
    for (size_t band = 0; band < print.bands.size(); ++band) {
        sum += print.bands[band] * (static_cast<double>(band) + 0.5);
        weight += print.bands[band];
    }
    return static_cast<float>(60.0 * std::pow(10000.0 / 60.0, sum / weight / static_cast<double>(print.bands.size())));
}

TEST(SoundLibrary, HasEveryClipTheGameAsksFor) {
    std::vector<std::string> wanted = {"button",  "coin",     "coin10",    "landing",     "jump",       "obstacle",
                                       "slide",   "unlock",   "applause",  "fireworks",   "balloon_pop", "spin_wheel",
                                       "car_enlarge", "engine", "menu_music"};
    wanted.insert(wanted.end(), kTruckHorns.begin(), kTruckHorns.end());
    wanted.insert(wanted.end(), kKidCarHorns.begin(), kKidCarHorns.end());
    // The check goes one way: extra recipes in the folder are fine, and each missing name is
    // reported separately.
    const auto names = Library().Names();
    for (const std::string& name : wanted) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(SoundLibrary, EveryRecipeMakesAGentleAudibleClip) {
    Log::Clear();
    for (const std::string& name : Library().Names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = Library().Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 30.0f);
        // Gathered into one flag so that a bad clip gives one failure instead of one for each
        // sample.
        bool finite = true;
        for (float s : clip->Samples()) finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite);
        // Never clipping, never a whisper.
        EXPECT_LE(Peak(clip->Samples()), 0.8f);
        EXPECT_GT(Peak(clip->Samples()), 0.2f);
        // Soft edges: no clip starts or ends with a jump (loops have no edges: see below).
        if (name != "engine" && name != "menu_music") {
            EXPECT_LT(std::abs(clip->Samples().front()), 0.02f);
            EXPECT_LT(std::abs(clip->Samples().back()), 0.02f);
        }
    }
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST(SoundLibrary, HornsAreEachTheirOwn) {
    for (const auto* horns : {&kTruckHorns, &kKidCarHorns}) {
        std::vector<SoundFingerprint> prints;
        for (const std::string& name : *horns) prints.push_back(Fingerprint(*Library().Get(name)));
        // Starting b after a compares each pair once and no horn with itself: 36 pairs for the
        // nine truck horns, 28 for the eight kid car horns. The two sets are not compared with
        // each other here.
        for (size_t a = 0; a < prints.size(); ++a)
            for (size_t b = a + 1; b < prints.size(); ++b)
                EXPECT_GT(FingerprintDistance(prints[a], prints[b]), 0.3f) << (*horns)[a] << " sounds like " << (*horns)[b];
    }
}

// Compares the extremes, so the whole sets must stay apart: if the highest truck horn centres at
// 500 Hz, the lowest kid car horn must lie above 600. A new horn in either set can break this
// without touching the others.
TEST(SoundLibrary, KidCarHornsSitAboveTruckHorns) {
    float highestTruck = 0.0f, lowestKidCar = 1e9f;
    for (const std::string& name : kTruckHorns) highestTruck = std::max(highestTruck, CentreHz(*Library().Get(name)));
    for (const std::string& name : kKidCarHorns) lowestKidCar = std::min(lowestKidCar, CentreHz(*Library().Get(name)));
    EXPECT_GT(lowestKidCar, highestTruck * 1.2f);
}

TEST(SoundLibrary, LoopingClipsJoinWithoutASeam) {
    const AudioClipPtr engineLoop = Library().Get("engine");
    const AudioClipPtr music = Library().Get("menu_music");
    EXPECT_LT(SeamRoughness(engineLoop->Samples()), 1.1f);
    EXPECT_LT(SeamRoughness(music->Samples()), 1.1f);
    EXPECT_GT(music->Length(), 15.0f);
    EXPECT_LT(music->Length(), 30.0f);
    // The engine hum keeps its level through the join instead of dipping or swelling.
    const auto& hum = engineLoop->Samples();
    // Half of the tenth comes from the end and half from the start, in playing order, so the join
    // lies in the middle of the stretch. A hum of 44100 frames gives 2205 from each side.
    const size_t tenth = hum.size() / 10;
    std::vector<float> across(hum.end() - static_cast<std::ptrdiff_t>(tenth / 2), hum.end());
    across.insert(across.end(), hum.begin(), hum.begin() + static_cast<std::ptrdiff_t>(tenth / 2));
    EXPECT_NEAR(Rms(across) / Rms(hum), 1.0f, 0.15f);
}

TEST(SoundLibrary, AHornPlayedThroughTheMixerIsRecognised) {
    AudioDevice device(AudioOutput::Loopback);
    ASSERT_EQ(device.Output(), AudioOutput::Loopback);
    // Kept in the order of kTruckHorns, so that the index of the nearest print can be compared
    // directly with the index of the horn played.
    std::vector<SoundFingerprint> prints;
    for (const std::string& name : kTruckHorns) prints.push_back(Fingerprint(*Library().Get(name)));
    AudioChannel effects;
    for (size_t played = 0; played < kTruckHorns.size(); ++played) {
        effects.PlayOneShot(Library().Get(kTruckHorns[played]));
        const auto heard = Fingerprint(ToMono(device.RenderSamples(3 * kRate)), kRate);
        size_t best = 0;
        for (size_t i = 1; i < prints.size(); ++i)
            if (FingerprintDistance(heard, prints[i]) < FingerprintDistance(heard, prints[best])) best = i;
        EXPECT_EQ(best, played) << kTruckHorns[played] << " was heard as " << kTruckHorns[best];
    }
}

TEST(SoundLibrary, KeepsWhatItMade) {
    SoundLibrary library(kSounds);
    const AudioClipPtr first = library.Get("coin");
    ASSERT_TRUE(first);
    // Compares pointers, not samples: the second call must hand back the same clip object.
    EXPECT_EQ(library.Get("coin"), first);
}

// The folder path is taken from dir, so dir has to be declared first. Each recipe stream is a
// temporary that closes at the end of its statement, so both files are complete before a test
// opens a library on them. The unusable value stands on the third line of bad.sound, after a
// comment line that counts too.
class BrokenRecipes : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder / "good.sound") << "tone note=A4 hold=0.2\n";
        std::ofstream(folder / "bad.sound") << "# fine so far\ntone note=A4\ntone wave=bzzt\n";
        Log::Clear();
    }
    test_support::TempDir dir{"sounds"};
    const std::filesystem::path folder = dir.path();
};

TEST_F(BrokenRecipes, GiveNoClipAndOneLogLineNamingFileAndLine) {
    SoundLibrary library(folder);
    EXPECT_FALSE(library.Get("bad"));
    // Asked twice on purpose: the failure is remembered, so the log still holds a single line.
    EXPECT_FALSE(library.Get("bad"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find((folder / "bad.sound").string() + ":3: 'wave' is"), std::string::npos) << Log::Lines()[0];
    EXPECT_TRUE(library.Get("good"));
    EXPECT_EQ(library.LoadAll(), 1);
}

// A baked clip brings back what was made (within what Vorbis keeps), read at its first play. One
// cut short is said once and the recipe makes the clip instead; one damaged after it was found
// leaves a silent clip of the length it promised, said once; one made from another recipe is
// quietly made anew.
TEST_F(BrokenRecipes, BakedClipsAreReadWhenFirstPlayedAndRefusedWhenBroken) {
    const std::filesystem::path baked = folder / "baked";
    std::filesystem::create_directories(baked);
    // The reference for every case below, made by a library that has no baked folder and so can
    // only use the recipe.
    const AudioClipPtr made = SoundLibrary(folder).Get("good");
    ASSERT_TRUE(made);
    std::string error;
    const auto bake = [&](const std::string& recipe) {
        ASSERT_TRUE(WriteBakedClip(baked / "good.clip", *made, BakedClip::Stamp(recipe), error)) << error;
    };
    // Has to match the text SetUp writes to good.sound, line break included, or the stamp would
    // differ and the baked clip would be passed over.
    const std::string recipe = "tone note=A4 hold=0.2\n";
    bake(recipe);
    const auto size = std::filesystem::file_size(baked / "good.clip");
    // A float takes four bytes, so this asks for less than one byte per sample.
    EXPECT_LT(size, made->Frames() * sizeof(float) / 4) << "packed";

    enum class Break { Nothing, CutBeforeFound, DamagedAfterFound, OtherRecipe };
    for (Break what : {Break::Nothing, Break::CutBeforeFound, Break::DamagedAfterFound, Break::OtherRecipe}) {
        // Baking again in each round undoes the cut or the damage of the round before. For
        // OtherRecipe the samples stay the same and only the stamp differs.
        bake(what == Break::OtherRecipe ? "tone note=C4 hold=0.2\n" : recipe);
        if (what == Break::CutBeforeFound) std::filesystem::resize_file(baked / "good.clip", size - 100);
        // A new library each round, since one that had already loaded the clip would return it
        // without looking at the file.
        SoundLibrary library(folder);
        library.SetBakedFolder(baked);
        Log::Clear();
        const AudioClipPtr clip = library.Get("good");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Frames(), made->Frames());
        // Must come after Get has accepted the file and before Samples() first reads it. One byte
        // is overwritten in the middle, so the file keeps its size, and the stream closes with
        // this block, which puts the change on disk in time.
        if (what == Break::DamagedAfterFound) {
            std::fstream f(baked / "good.clip", std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size / 2));
            f.put('\x5a');
        }
        const std::vector<float>& samples = clip->Samples();
        ASSERT_EQ(samples.size(), made->Frames());
        switch (what) {
            case Break::Nothing: {
                double error2 = 0, power = 0;
                for (size_t i = 0; i < samples.size(); ++i) {
                    error2 += (samples[i] - made->Samples()[i]) * (samples[i] - made->Samples()[i]);
                    power += made->Samples()[i] * made->Samples()[i];
                }
                // 20 dB means the error has less than a hundredth of the signal's power.
                EXPECT_GT(10 * std::log10(power / error2), 20.0) << "signal to noise, in dB";
                // Vorbis is lossy, so samples exactly equal to the made ones can only come from
                // the recipe. The cases below use the same fact the other way round.
                EXPECT_NE(samples, made->Samples()) << "read from the baked file, not made again";
                EXPECT_EQ(Log::Lines().size(), 0u);
                break;
            }
            case Break::CutBeforeFound:
                EXPECT_EQ(samples, made->Samples()) << "made from the recipe";
                ASSERT_EQ(Log::Lines().size(), 1u);
                EXPECT_NE(Log::Lines()[0].find((baked / "good.clip").string() + " is cut short"), std::string::npos) << Log::Lines()[0];
                break;
            case Break::DamagedAfterFound:
                EXPECT_EQ(samples, std::vector<float>(made->Frames(), 0.0f));
                ASSERT_EQ(Log::Lines().size(), 1u);
                EXPECT_NE(Log::Lines()[0].find((baked / "good.clip").string() + " is damaged"), std::string::npos) << Log::Lines()[0];
                break;
            case Break::OtherRecipe:
                EXPECT_EQ(samples, made->Samples()) << "made anew from the recipe as it is";
                EXPECT_EQ(Log::Lines().size(), 0u);
                break;
        }
    }
}

TEST_F(BrokenRecipes, UnknownNamesAndPathsAreRefused) {
    SoundLibrary library(folder);
    for (const char* name : {"missing", "", "../sounds/coin", "good/..", ".."}) EXPECT_FALSE(library.Get(name)) << name;
    // One line for each of the five names, counted from the clear in SetUp.
    EXPECT_EQ(Log::Count("has no recipe"), 5u);
    // Make works on a path directly and reports failure by throwing, where Get logs and returns an
    // empty pointer.
    EXPECT_THROW(SoundLibrary::Make(folder / "missing.sound"), SoundRecipeError);
}

}  // namespace
}  // namespace engine::test
