/*
 * Packs a picture and its smaller levels into one file, and reads back the whole set, one level or
 * the header alone. Write measures the coverage, halves the picture down to a single pixel,
 * compresses each level separately and renames the finished file into place. The three readers
 * only open the file and hand it to ReadFrom, which checks the sizes in the header before it
 * allocates by them. The order of the header's words is shared between Write and ReadFrom, so a
 * change to one needs the same change in the other and a new kVersion.
 */
#include "platform/render/TextureFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>

#include <zstd.h>

namespace engine {
namespace {

// The lowest byte, 0x42, is "B": the header goes out straight from memory, so the letters stand in
// reading order when written by a little-endian machine.
constexpr uint32_t kMagic = 0x58545242u;  // "BRTX"
constexpr uint32_t kVersion = 2;          // 1 held the levels unpacked
constexpr size_t kHeaderWords = 8;

// Gives false whatever the reason, so a caller can report and leave in one statement.
bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Whether a region is empty, opaque or partly covered. The region wraps around the picture's
// edges: a picture drawn repeated (a tiled layer) is filtered across them.
TextureCoverage::Cell Classify(const uint8_t* rgba, int width, int height, int x0, int y0, int x1, int y1) {
    bool anyCovered = false, allOpaque = true;
    // A region larger than the picture is cut to one full turn, so no pixel is looked at twice. In
    // a picture 32 wide, the cell from 0 to 32 with a margin of 16 asks for -16 to 48; x0 becomes
    // 16, and 16 to 48 meets each of the 32 columns once.
    x0 = std::max(x0, x1 - width), y0 = std::max(y0, y1 - height);
    const bool inside = x0 >= 0 && x1 <= width;  // no wrapping across: the pixels of a row run on
    auto take = [&](uint8_t a) {
        anyCovered |= a != 0;
        allOpaque &= a == 255;
    };
    for (int y = y0; y < y1; ++y) {
        // The remainder of a negative number is negative in C++, hence the second step: row -16 of
        // a picture 64 high becomes (-16 + 64) % 64 = 48. Rows are wrapped here in both cases;
        // `inside` speaks of columns only.
        const uint8_t* row = rgba + (static_cast<size_t>((y % height + height) % height) * width) * 4;
        if (inside)
            for (const uint8_t *a = row + static_cast<size_t>(x0) * 4 + 3, *end = row + static_cast<size_t>(x1) * 4 + 3; a < end; a += 4) take(*a);
        else
            for (int x = x0; x < x1; ++x) take(row[((x % width + width) % width) * 4 + 3]);
        // Once one pixel shows and one is not opaque, no later pixel can change the answer.
        if (anyCovered && !allOpaque) return TextureCoverage::Partial;
    }
    if (!anyCovered) return TextureCoverage::Empty;
    return allOpaque ? TextureCoverage::Opaque : TextureCoverage::Partial;
}

// Cells of `cell` pixels, each classified with `margin` pixels round it; a last cell the picture's
// edge cuts ends at that edge (and its margin).
TextureCoverage MeasureCells(const uint8_t* rgba, int width, int height, int cell, int margin, int cellsX, int cellsY) {
    TextureCoverage c;
    // Nothing to measure gives a coverage with no cells, which known() reports as false.
    if (width <= 0 || height <= 0 || !rgba || cellsX <= 0 || cellsY <= 0) return c;
    c.cellsX = cellsX;
    c.cellsY = cellsY;
    c.cells.resize(static_cast<size_t>(cellsX) * cellsY);
    // Asked of the bare picture, without a margin: wrapping would only lead back to pixels already
    // seen.
    c.opaque = Classify(rgba, width, height, 0, 0, width, height) == TextureCoverage::Opaque;
    for (int cy = 0; cy < cellsY; ++cy)
        for (int cx = 0; cx < cellsX; ++cx)
            c.cells[static_cast<size_t>(cy) * cellsX + cx] =
                Classify(rgba, width, height, cx * cell - margin, cy * cell - margin, std::min((cx + 1) * cell, width) + margin,
                         std::min((cy + 1) * cell, height) + margin);
    return c;
}

}  // namespace

TextureCoverage TextureCoverage::Measure(const uint8_t* rgba, int width, int height) {
    // Rounded up, so a width of 100 makes (100 + 31) / 32 = 4 cells, the last one 4 pixels wide.
    // ReadFrom demands the same count.
    return MeasureCells(rgba, width, height, kCellSize, kMargin, (width + kCellSize - 1) / kCellSize,
                        (height + kCellSize - 1) / kCellSize);
}

TextureCoverage TextureCoverage::MeasureLevel(const uint8_t* rgba, int width, int height, int level, int cellsX, int cellsY) {
    // Level 3 is the last one measured, with cells of 32 >> 3 = 4 pixels; level 4 would have 2.
    // The range test comes first because shifting by a negative or too large count is undefined.
    const int cell = level >= 0 && level < 8 ? kCellSize >> level : 0;
    if (cell < 4) return {};
    // The cell counts are the whole picture's, and a level's size rounds down, so a last cell may
    // begin at the level's very edge. A width of 33 has 2 cells but is 4 wide at level 3: the
    // second cell runs from 4 to 4, and its margin makes that 2 to 6, which wraps round.
    return MeasureCells(rgba, width, height, cell, kLevelMargin, cellsX, cellsY);
}

std::vector<uint8_t> TextureFile::HalfLevel(const uint8_t* rgba, int width, int height) {
    const int w = LevelWidth(width, 1), h = LevelWidth(height, 1);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The clamps serve a side that is already one pixel long: a 4x1 picture halves to 2x1
            // with its only row read twice. An odd side rounds down, so 5 columns give 2, made
            // from columns 0 to 3.
            const int sx = std::min(2 * x, width - 1), sy = std::min(2 * y, height - 1);
            const int sx1 = std::min(sx + 1, width - 1), sy1 = std::min(sy + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return static_cast<unsigned>(rgba[(static_cast<size_t>(py) * width + px) * 4 + c]); };
                // Adding 2 rounds to the nearest value instead of down. The largest sum, 4 * 255 +
                // 2, still divides to 255 and fits the byte.
                out[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<uint8_t>((at(sx, sy) + at(sx1, sy) + at(sx, sy1) + at(sx1, sy1) + 2) / 4);
            }
        }
    return out;
}

namespace {
ZSTD_DCtx* UnpackingContext() {
    // One per thread, kept: a context is worth keeping across the pictures of a level.
    thread_local std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    // Borrowed: the thread's own pointer frees it when the thread ends.
    return context.get();
}

// Serves both as the step between levels in `pixels` and as the exact size a frame must unpack to.
// A 5x3 picture has 2x1 pixels at level 1, so 8 bytes.
size_t LevelBytes(int width, int height, int level) {
    return static_cast<size_t>(TextureFile::LevelWidth(width, level)) * TextureFile::LevelWidth(height, level) * 4;
}
}  // namespace

bool TextureFile::Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                        std::string& error, int packing) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return Fail(error, "not a picture of " + std::to_string(width) + "x" + std::to_string(height));
    TextureCoverage coverage = TextureCoverage::Measure(rgba.data(), width, height);
    std::vector<std::vector<uint8_t>> levels{rgba};
    // w and h are the size of the last level in the list, which HalfLevel reads. 5x3 gives 5x3,
    // 2x1 and 1x1; a side of 8192 gives 14 levels, the most ReadFrom accepts.
    for (int w = width, h = height; w > 1 || h > 1; w = LevelWidth(w, 1), h = LevelWidth(h, 1))
        levels.push_back(HalfLevel(levels.back().data(), w, h));
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> packer(ZSTD_createCCtx(), ZSTD_freeCCtx);
    // Both settings stay with the context, so they hold for each level packed below.
    ZSTD_CCtx_setParameter(packer.get(), ZSTD_c_compressionLevel, packing);
    ZSTD_CCtx_setParameter(packer.get(), ZSTD_c_checksumFlag, 1);  // a damaged frame is told from a good one
    std::vector<std::vector<uint8_t>> packed;
    std::vector<uint32_t> sizes;
    for (const auto& level : levels) {
        // The bound is the worst case for this many bytes, so the frame has room even for a level
        // that does not shrink; it is cut to its real size afterwards.
        std::vector<uint8_t> frame(ZSTD_compressBound(level.size()));
        const size_t size = ZSTD_compress2(packer.get(), frame.data(), frame.size(), level.data(), level.size());
        if (ZSTD_isError(size)) return Fail(error, std::string("cannot pack the picture: ") + ZSTD_getErrorName(size));
        frame.resize(size);
        sizes.push_back(static_cast<uint32_t>(size));
        packed.push_back(std::move(frame));
    }
    const std::array<uint32_t, kHeaderWords> header{
        kMagic,
        kVersion,
        static_cast<uint32_t>(width),
        static_cast<uint32_t>(height),
        static_cast<uint32_t>(levels.size()),
        static_cast<uint32_t>(coverage.cellsX),
        static_cast<uint32_t>(coverage.cellsY),
        coverage.opaque ? 1u : 0u};
    // Written beside the target under a longer name (coin.brtx.part), so the rename stays within
    // one directory.
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), sizeof(header));
        out.write(reinterpret_cast<const char*>(sizes.data()), static_cast<std::streamsize>(sizes.size() * sizeof(uint32_t)));
        out.write(reinterpret_cast<const char*>(coverage.cells.data()), static_cast<std::streamsize>(coverage.cells.size()));
        for (const auto& frame : packed) out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        if (!out) return Fail(error, "cannot write " + temporary.string());
    }
    // The stream closed with the block above. Renaming while it was open could give the final name
    // to a file still lacking its buffered tail.
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) return Fail(error, "cannot write " + file.string() + ": " + ec.message());
    return true;
}

namespace {
// `level` -1 reads every level, -2 none.
bool ReadFrom(std::ifstream& in, TextureFile& out, int level, std::string& error) {
    std::array<uint32_t, kHeaderWords> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), sizeof(header))) return Fail(error, "cut short");
    if (header[0] != kMagic || header[1] != kVersion) return Fail(error, "not a picture of this build's form");
    // A word too large for an int comes out negative here and is refused by the range checks
    // below.
    out.width = static_cast<int>(header[2]);
    out.height = static_cast<int>(header[3]);
    const int levels = static_cast<int>(header[4]);
    out.coverage.cellsX = static_cast<int>(header[5]);
    out.coverage.cellsY = static_cast<int>(header[6]);
    out.coverage.opaque = header[7] != 0;
    // No GL ES device draws a picture wider than 8192 (the game's largest is 2048 x 1024).
    if (out.width <= 0 || out.height <= 0 || out.width > 8192 || out.height > 8192 || levels < 1 || levels > 14 ||
        out.coverage.cellsX != (out.width + TextureCoverage::kCellSize - 1) / TextureCoverage::kCellSize ||
        out.coverage.cellsY != (out.height + TextureCoverage::kCellSize - 1) / TextureCoverage::kCellSize)
        return Fail(error, "damaged header");
    out.packedSize.assign(static_cast<size_t>(levels), 0);
    if (!in.read(reinterpret_cast<char*>(out.packedSize.data()), static_cast<std::streamsize>(levels * sizeof(uint32_t))))
        return Fail(error, "cut short");
    // The limits just checked keep this to 256 x 256 cells at most.
    out.coverage.cells.resize(static_cast<size_t>(out.coverage.cellsX) * out.coverage.cellsY);
    if (!in.read(reinterpret_cast<char*>(out.coverage.cells.data()), static_cast<std::streamsize>(out.coverage.cells.size())))
        return Fail(error, "cut short");
    out.levelStart.clear();
    // Offsets run over all levels, even when one is read. For a 4x2 picture they are 0, 32 and 40,
    // with a total of 44 bytes.
    size_t total = 0;
    for (int l = 0; l < levels; ++l) {
        out.levelStart.push_back(total);
        total += LevelBytes(out.width, out.height, l);
        // No frame is larger than its level stored plainly, with the frame's own few bytes.
        if (out.packedSize[static_cast<size_t>(l)] > ZSTD_compressBound(LevelBytes(out.width, out.height, l)))
            return Fail(error, "damaged header");
    }
    // A header read ends with levelStart and packedSize filled, so levels() answers without any
    // pixels.
    if (level == -2) return true;
    if (level >= levels) return Fail(error, "no level " + std::to_string(level));
    // A file cut short is refused whichever level is asked for, as a damaged one is.
    std::streamoff whole = in.tellg();
    // The stream stands at the first frame. With 45 bytes before it and frames of 100, 40 and 20,
    // the file must be exactly 205 long; bytes left over at the end are refused too.
    for (uint32_t size : out.packedSize) whole += size;
    const std::streamoff here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length != whole)
        return Fail(error, (length < whole ? "cut short (" : "damaged (") + std::to_string(length) + " of " + std::to_string(whole) + " bytes)");
    in.seekg(here);
    const int first = level >= 0 ? level : 0, last = level >= 0 ? level : levels - 1;
    std::streamoff skip = 0;
    for (int l = 0; l < first; ++l) skip += out.packedSize[static_cast<size_t>(l)];
    if (skip > 0) in.seekg(skip, std::ios::cur);
    // `pixels` holds only the levels read, while levelStart keeps the offsets of the full set.
    // Reading level 1 of the 4x2 picture takes bytes 32 to 40 and puts them at the start of
    // `pixels`, so levelStart[1] is no index into it then.
    const size_t from = out.levelStart[static_cast<size_t>(first)];
    const size_t until = last + 1 < levels ? out.levelStart[static_cast<size_t>(last) + 1] : total;
    out.pixels.resize(until - from);
    std::vector<uint8_t> frame;
    for (int l = first; l <= last; ++l) {
        frame.resize(out.packedSize[static_cast<size_t>(l)]);
        if (!in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size())))
            return Fail(error, "cut short");
        const size_t want = LevelBytes(out.width, out.height, l);
        uint8_t* into = out.pixels.data() + (out.levelStart[static_cast<size_t>(l)] - from);
        // `want` is also the room given: a frame that unpacks to more is an error, and one that
        // unpacks to less is caught by comparing `got`. The checksum Write asked for is tested in
        // this call as well.
        const size_t got = ZSTD_decompressDCtx(UnpackingContext(), into, want, frame.data(), frame.size());
        if (ZSTD_isError(got) || got != want) {
            // Levels unpacked before the bad one are dropped too, so no partial set is left.
            out.pixels.clear();
            return Fail(error, "damaged (level " + std::to_string(l) + " does not unpack)");
        }
    }
    return true;
}
}  // namespace

bool TextureFile::ReadHeader(const std::filesystem::path& file, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, out, -2, error);
}

bool TextureFile::Read(const std::filesystem::path& file, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, out, -1, error);
}

// `level` should be 0 or more: -1 and -2 keep the meaning they have in ReadFrom.
bool TextureFile::ReadLevel(const std::filesystem::path& file, int level, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, out, level, error);
}

}  // namespace engine
