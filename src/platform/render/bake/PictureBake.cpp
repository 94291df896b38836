// Makes the form of a picture the game loads (see TextureFile): every level, packed.
// picture_bake IN.png OUT.brtx
#include <cstdio>

#include "platform/render/PngFile.h"
#include "platform/render/TextureFile.h"

// Exits with 2 for a wrong number of arguments, 1 when reading or writing fails, and 0 once the
// file is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_bake IN.png OUT%s\n", engine::TextureFile::kExtension);
        return 2;
    }
    engine::Picture picture;
    std::string error;
    if (!engine::ReadPicture(argv[1], picture, error)) {
        std::fprintf(stderr, "picture_bake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Both steps change the pixels in place and must come before Write, which packs them as they
    // stand. Premultiplying scales colour by alpha: red 200 at alpha 128 becomes about 100.
    engine::FlipRows(picture.rgba, picture.width, picture.height);
    engine::PremultiplyAlpha(picture.rgba);
    if (!engine::TextureFile::Write(argv[2], picture.width, picture.height, picture.rgba, error,
                                     engine::TextureFile::kBuildPacking)) {
        std::fprintf(stderr, "picture_bake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
