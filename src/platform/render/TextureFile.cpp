/*
 * Packs a picture, its halved levels and a map of its coverage into one file, and reads back the
 * header, one level or everything. Write and ReadFrom must agree on the layout, as the file holds
 * no offsets: ReadFrom works out where each level starts from the width and height, with the same
 * LevelWidth that sized the levels when they were made. The three public readers differ only in
 * the level they hand to ReadFrom.
 */
#include "platform/render/TextureFile.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// ReadFrom refuses any other number, so raise it whenever the layout changes and old files will be
// turned away.
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderWords = 8;

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Whether a region is empty, opaque or partly covered. The region wraps around the picture's
// edges: a picture drawn repeated (a tiled layer) is filtered across them.
TextureCoverage::Cell Classify(const uint8_t* rgba, int width, int height, int x0, int y0, int x1, int y1) {
    bool anyCovered = false, allOpaque = true;
    // Cuts the region to one picture's width and height, so no pixel is looked at twice. With
    // width 20, the first cell's span of -16 to 48 becomes 28 to 48, which is 20 columns.
    x0 = std::max(x0, x1 - width), y0 = std::max(y0, y1 - height);
    for (int y = y0; y < y1; ++y) {
        // The remainder of a negative number is negative in C++, hence the second step: row -16 of
        // 64 gives -16, then 48.
        const uint8_t* row = rgba + (static_cast<size_t>((y % height + height) % height) * width) * 4;
        for (int x = x0; x < x1; ++x) {
            uint8_t a = row[((x % width + width) % width) * 4 + 3];
            anyCovered |= a != 0;
            allOpaque &= a == 255;
        }
        // One covered pixel and one that is not opaque settle the answer, so the remaining rows
        // are skipped.
        if (anyCovered && !allOpaque) return TextureCoverage::Partial;
    }
    if (!anyCovered) return TextureCoverage::Empty;
    return allOpaque ? TextureCoverage::Opaque : TextureCoverage::Partial;
}

}  // namespace

TextureCoverage TextureCoverage::Measure(const uint8_t* rgba, int width, int height) {
    TextureCoverage c;
    // Bad input returns zero cell counts, which known() reports as not known.
    if (width <= 0 || height <= 0 || !rgba) return c;
    // Rounded up: a width of 100 gives 4 cells, the last with only 4 columns of its own.
    c.cellsX = (width + kCellSize - 1) / kCellSize;
    c.cellsY = (height + kCellSize - 1) / kCellSize;
    c.cells.resize(static_cast<size_t>(c.cellsX) * c.cellsY);
    c.opaque = Classify(rgba, width, height, 0, 0, width, height) == Opaque;
    for (int cy = 0; cy < c.cellsY; ++cy)
        for (int cx = 0; cx < c.cellsX; ++cx)
            c.cells[static_cast<size_t>(cy) * c.cellsX + cx] =
                Classify(rgba, width, height, cx * kCellSize - kMargin, cy * kCellSize - kMargin,
                         (cx + 1) * kCellSize + kMargin, (cy + 1) * kCellSize + kMargin);
    return c;
}

std::vector<uint8_t> TextureFile::HalfLevel(const uint8_t* rgba, int width, int height) {
    const int w = LevelWidth(width, 1), h = LevelWidth(height, 1);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the only column or row of a picture one pixel wide or high. A width
            // of 5 halves to 2 and samples columns 0 to 3.
            const int sx = std::min(2 * x, width - 1), sy = std::min(2 * y, height - 1);
            const int sx1 = std::min(sx + 1, width - 1), sy1 = std::min(sy + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return static_cast<unsigned>(rgba[(static_cast<size_t>(py) * width + px) * 4 + c]); };
                // Adding 2 rounds to the nearest: 255, 255, 255 and 254 give 255, where plain
                // division would give 254 and opaque areas would darken.
                out[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<uint8_t>((at(sx, sy) + at(sx1, sy) + at(sx, sy1) + at(sx1, sy1) + 2) / 4);
            }
        }
    return out;
}

bool TextureFile::Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                        std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return Fail(error, "not a picture of " + std::to_string(width) + "x" + std::to_string(height));
    TextureCoverage coverage = TextureCoverage::Measure(rgba.data(), width, height);
    std::vector<std::vector<uint8_t>> levels{rgba};
    // Halves until both sides are 1: an 8x2 picture gives 8x2, 4x1, 2x1 and 1x1, four levels.
    for (int w = width, h = height; w > 1 || h > 1; w = LevelWidth(w, 1), h = LevelWidth(h, 1))
        levels.push_back(HalfLevel(levels.back().data(), w, h));
    const std::array<uint32_t, kHeaderWords> header{
        0x58545242u,  // "BRTX"
        kVersion,
        static_cast<uint32_t>(width),
        static_cast<uint32_t>(height),
        static_cast<uint32_t>(levels.size()),
        static_cast<uint32_t>(coverage.cellsX),
        static_cast<uint32_t>(coverage.cellsY),
        coverage.opaque ? 1u : 0u};
    // Written under another name and then renamed, so a failed write leaves an earlier file at the
    // final path as it was.
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), sizeof(header));
        out.write(reinterpret_cast<const char*>(coverage.cells.data()), static_cast<std::streamsize>(coverage.cells.size()));
        for (const auto& level : levels) out.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
        if (!out) return Fail(error, "cannot write " + temporary.string());
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) return Fail(error, "cannot write " + file.string() + ": " + ec.message());
    return true;
}

namespace {
// `level` -1 reads every level, -2 none.
bool ReadFrom(std::ifstream& in, const std::filesystem::path& file, TextureFile& out, int level, std::string& error) {
    // On failure `out` may be partly filled, so callers use it only after true.
    std::array<uint32_t, kHeaderWords> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), sizeof(header))) return Fail(error, "too short");
    if (header[0] != 0x58545242u || header[1] != kVersion) return Fail(error, "not a picture of this build's form");
    out.width = static_cast<int>(header[2]);
    out.height = static_cast<int>(header[3]);
    const int levels = static_cast<int>(header[4]);
    out.coverage.cellsX = static_cast<int>(header[5]);
    out.coverage.cellsY = static_cast<int>(header[6]);
    out.coverage.opaque = header[7] != 0;
    // Checked before any buffer is sized from these numbers. 16384 is 2 to the 14th, so 14
    // halvings reach 1 and 15 levels are the most a picture can have. The cell counts must follow
    // from the size, since At() indexes by them.
    if (out.width <= 0 || out.height <= 0 || out.width > 16384 || out.height > 16384 || levels < 1 || levels > 15 ||
        out.coverage.cellsX != (out.width + TextureCoverage::kCellSize - 1) / TextureCoverage::kCellSize ||
        out.coverage.cellsY != (out.height + TextureCoverage::kCellSize - 1) / TextureCoverage::kCellSize)
        return Fail(error, "damaged header");
    out.coverage.cells.resize(static_cast<size_t>(out.coverage.cellsX) * out.coverage.cellsY);
    if (!in.read(reinterpret_cast<char*>(out.coverage.cells.data()), static_cast<std::streamsize>(out.coverage.cells.size())))
        return Fail(error, "too short");
    out.levelStart.clear();
    size_t total = 0;
    // For 4x2 the levels take 32, 8 and 4 bytes: they start at 0, 32 and 40, and the total is 44.
    for (int l = 0; l < levels; ++l) {
        out.levelStart.push_back(total);
        total += static_cast<size_t>(TextureFile::LevelWidth(out.width, l)) * TextureFile::LevelWidth(out.height, l) * 4;
    }
    // Stops only after levelStart is filled, because levels() counts its entries.
    if (level == -2) return true;
    if (level >= levels) return Fail(error, "no level " + std::to_string(level));
    size_t from = 0, size = total;
    if (level >= 0) {
        from = out.levelStart[static_cast<size_t>(level)];
        size = (level + 1 < levels ? out.levelStart[static_cast<size_t>(level) + 1] : total) - from;
        // The stream stands just past the coverage bytes, where level 0 begins, so the offset is
        // relative to here. The last level has no next start and ends at the total.
        in.seekg(static_cast<std::streamoff>(from), std::ios::cur);
    }
    // After a single level is read, it begins at byte 0 of `pixels`, while levelStart still
    // describes the whole file.
    out.pixels.resize(size);
    if (!in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(size)))
        return Fail(error, file.filename().string() + " is too short for its pixels");
    return true;
}
}  // namespace

bool TextureFile::ReadHeader(const std::filesystem::path& file, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, file, out, -2, error);
}

bool TextureFile::Read(const std::filesystem::path& file, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, file, out, -1, error);
}

// `level` must be 0 or more, as ReadFrom gives -1 and -2 their own meanings; one past the last is
// refused with an error.
bool TextureFile::ReadLevel(const std::filesystem::path& file, int level, TextureFile& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "no such file");
    return ReadFrom(in, file, out, level, error);
}

}  // namespace engine
