// Makes one clip from its recipe ahead of time, in the form the game keeps (see BakedClip), so
// the game need not make it at start: sound_bake RECIPE.sound OUT.clip
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/audio/BakedClip.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundRecipeParser.h"
#include "platform/audio/bake/ClipEncoder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_bake RECIPE%s OUT%s\n", engine::SoundLibrary::kExtension.data(),
                     engine::BakedClip::kExtension.data());
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto clip = engine::SoundLibrary::Make(argv[1]);
        std::string error;
        if (!engine::WriteBakedClip(argv[2], *clip, engine::BakedClip::Stamp(text.str()), error)) {
            std::fprintf(stderr, "sound_bake: %s\n", error.c_str());
            return 1;
        }
    } catch (const engine::SoundRecipeError& error) {
        std::fprintf(stderr, "sound_bake: %s\n", error.what());
        return 1;
    }
    return 0;
}
