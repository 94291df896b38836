// Makes the game's sounds and writes each to DIR/NAME.wav, with a line of figures per
// clip, so they can be heard and measured (sox NAME.wav -n stat) outside the game.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioAnalysis.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"

// Turns sound recipes into wav files and prints length, peak, rms and making time for each.
// Arguments that are not a known option with its value are taken as sound names; with no names,
// the library lists all it finds in the folder. A broken recipe is reported and the rest still
// run, but the exit status becomes 1.
int main(int argc, char** argv) {
    std::filesystem::path out = "/tmp/bonerally-sounds";
    std::filesystem::path folder = BONERALLY_CONTENT_DIR "/sounds";
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value is consumed here, so the loop does not take it for a name.
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--sounds" && i + 1 < argc) folder = argv[++i];
        else names.push_back(arg);
    }
    if (names.empty()) names = engine::SoundLibrary(folder).Names();
    std::filesystem::create_directories(out);

    int failed = 0;
    double totalMs = 0.0;
    for (const std::string& name : names) {
        const auto start = std::chrono::steady_clock::now();
        try {
            const auto clip = engine::SoundLibrary::Make(folder / (name + std::string(engine::SoundLibrary::kExtension)));
            // Taken before the wav is written, so the time covers making the clip and not the disk
            // write.
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            engine::WriteWav(out / (name + ".wav"), *clip);
            std::printf("%-16s %6.2f s  peak %.3f  rms %.3f  %7.1f ms\n", name.c_str(), clip->Length(),
                        engine::Peak(clip->Samples()), engine::Rms(clip->Samples()), ms);
        } catch (const engine::SoundRecipeError& error) {
            // The error text already carries the file and line.
            std::printf("%s\n", error.what());
            ++failed;
        }
    }
    std::printf("%zu sounds in %.1f ms, written to %s\n", names.size(), totalMs, out.c_str());
    return failed == 0 ? 0 : 1;
}
