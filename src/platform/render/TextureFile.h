#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Which parts of a picture show: the picture cut into square cells, each empty (nothing drawn
// there), opaque (every pixel fully covered) or partly covered. A cell counts as empty or opaque
// only when its surroundings (kMargin pixels around it, wrapping around the picture's edges, as a
// repeated picture is filtered) are so too, so the softer levels of the picture drawn small, and
// the filtering at a cell's edge, still find it so.
struct TextureCoverage {
    enum Cell : uint8_t { Empty = 0, Partial = 1, Opaque = 2 };
    static constexpr int kCellSize = 32;
    static constexpr int kMargin = 16;

    int cellsX = 0, cellsY = 0;  // 0: not known
    std::vector<uint8_t> cells;  // row by row from the bottom
    bool opaque = false;         // every pixel fully covered

    bool known() const { return cellsX > 0 && cellsY > 0; }
    Cell At(int x, int y) const { return static_cast<Cell>(cells[static_cast<size_t>(y) * cellsX + x]); }

    // From premultiplied (or straight) RGBA, bottom row first.
    static TextureCoverage Measure(const uint8_t* rgba, int width, int height);
    // The same cells (of kCellSize pixels of the whole picture) measured on one smaller level
    // (`level` halvings, `width` x `height`) drawn by itself, with no smaller ones: its filtering
    // reaches one pixel of that level past a cell, so kLevelMargin of them are enough, and fewer
    // cells round a picture's shapes count as partly covered. Not known where a cell would be
    // under four pixels of the level.
    static constexpr int kLevelMargin = 2;
    static TextureCoverage MeasureLevel(const uint8_t* rgba, int width, int height, int level, int cellsX, int cellsY);
};

// A picture in the form the build makes of it: premultiplied RGBA rows from the bottom, as the
// GPU takes them, with every smaller level for drawing it small, and its coverage. Each level is
// one Zstandard frame of its own, so one level is read without the others, and unpacking is all
// the decoding there is (the flat-coloured art packs about 25 to 1 and unpacks at gigabytes a
// second). The file (little-endian):
//   "BRTX", version, width, height, levels, cellsX, cellsY, opaque (u32 each)
//   each level's packed size (u32 each), cellsX * cellsY coverage bytes,
//   then each level's frame, largest first
struct TextureFile {
    static constexpr const char* kExtension = ".brtx";
    // How hard the build packs: measured on the game's art, level 19 packs 230 pictures into 13 MB
    // (level 3: 17 MB, 9: 15 MB), and unpacking costs the same at every level.
    static constexpr int kBuildPacking = 19;

    int width = 0, height = 0;
    TextureCoverage coverage;
    std::vector<uint8_t> pixels;     // all levels, one after another (empty when only the header was read)
    std::vector<size_t> levelStart;  // where each level begins in `pixels`
    std::vector<uint32_t> packedSize;  // of each level's frame in the file

    static int LevelWidth(int width, int level) { return std::max(1, width >> level); }

    // Everything but the pixels.
    static bool ReadHeader(const std::filesystem::path& file, TextureFile& out, std::string& error);
    static bool Read(const std::filesystem::path& file, TextureFile& out, std::string& error);
    // One level's pixels only (0 the largest), with the header.
    static bool ReadLevel(const std::filesystem::path& file, int level, TextureFile& out, std::string& error);
    int levels() const { return static_cast<int>(levelStart.size()); }
    // `rgba`: premultiplied, bottom row first; the smaller levels are made here. `packing`: the
    // Zstandard level (1 to 19; tests pack fast).
    static bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error, int packing = 3);
    // The level below `rgba` (each pixel the mean of the 2x2 pixels above it), and the sizes.
    static std::vector<uint8_t> HalfLevel(const uint8_t* rgba, int width, int height);
};

}  // namespace engine
