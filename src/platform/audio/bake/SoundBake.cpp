// Makes every clip from its recipe ahead of time so the game need not at start:
// sound_bake RECIPE_FOLDER BAKED_FOLDER
#include <cstdio>

#include "platform/audio/SoundLibrary.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_bake RECIPE_FOLDER BAKED_FOLDER\n");
        return 2;
    }
    engine::SoundLibrary library(argv[1]);
    library.SetBakedFolder(argv[2]);
    int failed = library.LoadAll();
    if (failed) std::fprintf(stderr, "sound_bake: %d recipes failed\n", failed);
    return failed ? 1 : 0;
}
