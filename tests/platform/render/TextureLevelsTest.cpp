#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/NullDevice.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFile.h"
#include "support/MachineNeeds.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A device that takes pictures as a GPU would, and keeps what it was given.
class UploadRecorder : public NullDevice {
public:
    struct Upload {
        int width, height;
        size_t smallerLevels;
        bool mipmaps;
        bool pixels;
        std::vector<uint8_t> rgba;  // the largest level as given
    };
    std::vector<Upload> uploads;
    bool drawsPictures() const override { return true; }
    std::unique_ptr<DeviceTexture> CreateTexture(const TextureUpload& u) override {
        std::vector<uint8_t> rgba;
        if (u.rgba) rgba.assign(u.rgba, u.rgba + static_cast<size_t>(u.width) * u.height * 4);
        uploads.push_back({u.width, u.height, u.smallerLevels.size(), u.mipmaps, u.rgba != nullptr, std::move(rgba)});
        return NullDevice::CreateTexture(u);
    }
};

// Straight RGBA rows from the top: `opaque` pixels wide of red from the left, the rest clear.
std::vector<uint8_t> HalfRed(int width, int height, int opaque) {
    std::vector<uint8_t> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px.insert(px.end(), x < opaque ? std::initializer_list<uint8_t>{255, 0, 0, 255} : std::initializer_list<uint8_t>{0, 0, 0, 0});
    return px;
}

TEST(TextureCoverageTest, CellsAreEmptyOpaqueOrPartlyCoveredWithTheirSurroundings) {
    const int w = 256, h = 64;
    auto px = HalfRed(w, h, 128);  // a hard edge on a cell boundary (cells of 32)
    TextureCoverage c = TextureCoverage::Measure(px.data(), w, h);
    ASSERT_EQ(c.cellsX, 8);
    ASSERT_EQ(c.cellsY, 2);
    EXPECT_FALSE(c.opaque);
    // The margin reaches into the neighbouring cells; and the picture wraps, as repeated it is
    // filtered across its edges: the first and last columns see each other.
    const TextureCoverage::Cell expected[8] = {TextureCoverage::Partial, TextureCoverage::Opaque, TextureCoverage::Opaque,
                                               TextureCoverage::Partial, TextureCoverage::Partial, TextureCoverage::Empty,
                                               TextureCoverage::Empty, TextureCoverage::Partial};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, y), expected[x]) << x << ", " << y;

    auto full = HalfRed(w, h, w);
    EXPECT_TRUE(TextureCoverage::Measure(full.data(), w, h).opaque);
}

// A level the GPU holds by itself is filtered only a pixel of that level past a cell, so its own
// cells, measured with a margin of two of its pixels, hug the picture's shapes closer than the whole
// picture's (a margin of 16 for every level): the cell just past an edge in the middle of a cell
// is empty from the level drawn. Drawn with every level, or at a level whose cells would be under
// four of its pixels, the whole picture's cells hold, and each change of cells is counted.
TEST(TextureCoverageTest, ALevelHeldByItselfHasCellsOfItsOwn) {
    test_support::TempDir dir("cells");
    const int w = 256, h = 64;
    auto px = HalfRed(w, h, 120);  // an edge in the middle of the fourth cell
    FlipRows(px, w, h);
    std::string error;
    ASSERT_TRUE(TextureFile::Write(dir / "p.brtx", w, h, px, error)) << error;
    auto texture = Texture::FromFile(dir / "p.brtx");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->coverage().At(4, 0), TextureCoverage::Partial) << "the whole picture's: 16 pixels round";
    struct Case {
        float texelsPerPixel;
        int level;  // held on the GPU; -1 every level
        TextureCoverage::Cell fifth;
    };
    // Level 3's cells are 4 pixels and its edge one pixel short of the fifth's margin; level 4's
    // would be 2.
    const Case cases[] = {{1, 0, TextureCoverage::Empty}, {2, 1, TextureCoverage::Empty}, {4, 2, TextureCoverage::Empty},
                          {8, 3, TextureCoverage::Partial}, {16, 4, TextureCoverage::Partial}, {1, 0, TextureCoverage::Empty}};
    UploadRecorder gpu;
    unsigned serial = texture->coverageSerial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        for (int frame = 0; frame < 40; ++frame) {
            texture->DrawnAt(c.texelsPerPixel, true);
            texture->Resolve(gpu);
        }
        ASSERT_EQ(gpu.uploads.back().width, TextureFile::LevelWidth(w, c.level));
        const TextureCoverage& cells = texture->coverage();
        ASSERT_EQ(cells.cellsX, 8);
        EXPECT_EQ(cells.At(4, 0), c.fifth);
        EXPECT_EQ(cells.At(3, 1), TextureCoverage::Partial) << "the edge's own cell";
        EXPECT_EQ(cells.At(2, 1), TextureCoverage::Opaque);
        EXPECT_EQ(cells.At(6, 1), TextureCoverage::Empty);
        EXPECT_NE(texture->coverageSerial(), serial) << "a new level, new cells (or the whole picture's again)";
        serial = texture->coverageSerial();
    }
    texture->DrawnAt(1, true);
    texture->Resolve(gpu);
    EXPECT_EQ(texture->coverageSerial(), serial) << "the same level again: the same cells";
}

TEST(TextureFileTest, TheBuildsFormHoldsEveryLevelAndReadsBackAsWritten) {
    test_support::TempDir dir("brtx");
    const int w = 40, h = 12;  // not powers of two: levels of 20x6, 10x3, 5x1, 2x1, 1x1
    auto px = HalfRed(w, h, 20);
    FlipRows(px, w, h);
    PremultiplyAlpha(px);
    std::string error;
    ASSERT_TRUE(TextureFile::Write(dir / "p.brtx", w, h, px, error)) << error;

    TextureFile header;
    ASSERT_TRUE(TextureFile::ReadHeader(dir / "p.brtx", header, error)) << error;
    EXPECT_EQ(header.width, w);
    EXPECT_EQ(header.height, h);
    EXPECT_EQ(header.levels(), 6);
    EXPECT_TRUE(header.pixels.empty());

    TextureFile all;
    ASSERT_TRUE(TextureFile::Read(dir / "p.brtx", all, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(all.pixels.begin(), all.pixels.begin() + static_cast<long>(px.size())), px);
    TextureFile second;
    ASSERT_TRUE(TextureFile::ReadLevel(dir / "p.brtx", 1, second, error)) << error;
    ASSERT_EQ(second.pixels.size(), 20u * 6u * 4u);
    EXPECT_EQ(second.pixels, TextureFile::HalfLevel(px.data(), w, h));
    EXPECT_EQ(second.pixels[0], 255) << "red on the left";
    EXPECT_EQ(second.pixels[(20 * 6 - 1) * 4 + 3], 0) << "clear on the right";

    // A damaged file is refused, not read past its end.
    std::filesystem::resize_file(dir / "p.brtx", 60);
    EXPECT_FALSE(TextureFile::Read(dir / "p.brtx", all, error));
    EXPECT_FALSE(error.empty());
}

// A picture from a file is only a size until it is drawn: a run without pictures reads nothing.
TEST(TextureFromFileTest, PixelsAreReadWhenFirstDrawnAndLetGoOnceUploaded) {
    Log::SetEcho(false);
    Log::Clear();
    test_support::TempDir dir("lazy");
    Picture picture{8, 4, HalfRed(8, 4, 4)};
    std::string error;
    ASSERT_TRUE(WritePng(dir / "p.png", picture, error)) << error;
    auto texture = Texture::FromFile(dir / "p.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_FALSE(texture->coverage().known()) << "nothing decoded yet";

    NullDevice headless;
    std::filesystem::remove(dir / "p.png");  // nothing headless needs it
    EXPECT_NE(texture->Resolve(headless), nullptr);
    EXPECT_TRUE(Log::Lines().empty());

    UploadRecorder gpu;
    EXPECT_EQ(texture->Resolve(gpu), nullptr) << "a picture drawn needs its file";
    EXPECT_EQ(Log::Count("Cannot read picture"), 1u);

    ASSERT_TRUE(WritePng(dir / "q.png", picture, error)) << error;
    auto drawn = Texture::FromFile(dir / "q.png");
    ASSERT_NE(drawn->Resolve(gpu), nullptr);
    ASSERT_EQ(gpu.uploads.size(), 1u);
    EXPECT_TRUE(gpu.uploads[0].pixels);
    EXPECT_TRUE(drawn->coverage().known());
    EXPECT_NEAR(drawn->GetPixel(0, 0).r, 1, 1e-3) << "read again when asked for";
}

// A picture the program draws (a glyph page) is drawn when first needed, let go once the GPU has
// it, and drawn again, the same, for another device; one drawn at the wrong size is not drawn.
TEST(TextureFromMakerTest, PixelsAreMadeWhenNeededLetGoOnceUploadedAndMadeAgainForAnotherDevice) {
    Log::SetEcho(false);
    Log::Clear();
    int made = 0;
    auto texture = Texture::FromMaker(8, 4, [&made] {
        ++made;
        return HalfRed(8, 4, 4);
    });
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(texture->coverage().known()) << "known before it is drawn, as for pixels given";

    UploadRecorder gpu, another;
    ASSERT_NE(texture->Resolve(gpu), nullptr);
    ASSERT_NE(texture->Resolve(gpu), nullptr);
    EXPECT_EQ(made, 1) << "made once, for its coverage and its upload";
    ASSERT_NE(texture->Resolve(another), nullptr);
    EXPECT_EQ(made, 2) << "let go after the first upload";
    ASSERT_EQ(gpu.uploads.size(), 1u);
    ASSERT_EQ(another.uploads.size(), 1u);
    EXPECT_EQ(another.uploads[0].rgba, gpu.uploads[0].rgba);
    UploadRecorder given;
    ASSERT_NE(Texture::FromPixels(8, 4, HalfRed(8, 4, 4))->Resolve(given), nullptr);
    EXPECT_EQ(gpu.uploads[0].rgba, given.uploads[0].rgba) << "stored as pixels given are";
    EXPECT_NEAR(texture->GetPixel(7, 0).a, 0, 1e-3);

    auto wrong = Texture::FromMaker(8, 4, [&made] {
        ++made;
        return std::vector<uint8_t>(3);
    });
    made = 0;
    EXPECT_EQ(wrong->Resolve(gpu), nullptr);
    EXPECT_EQ(wrong->Resolve(gpu), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Log::Count("made at the wrong size"), 1u);
    EXPECT_EQ(Texture::FromMaker(0, 4, [] { return std::vector<uint8_t>{}; }), nullptr);
}

// A glyph page is as small as its characters allow (half as high as wide where they fit) and is
// drawn again the same for a new device, from the font, with nothing of it kept on this side.
TEST(TextureFromMakerTest, AGlyphPageIsDrawnAgainTheSameFromTheFont) {
    auto font = Font::Default();
    if (!font) SKIP_OR_FAIL_UNDER_CI("the build found no font: install fonts-sil-andika (tools/deps.sh)");
    for (float size : {20.0f, 48.0f, 64.0f}) {
        const GlyphAtlas& atlas = font->AtlasFor(size);
        ASSERT_NE(atlas.texture, nullptr);
        const int width = atlas.texture->width(), height = atlas.texture->height();
        EXPECT_TRUE(height == width || height * 2 == width) << size;
        float lowest = 1;  // of any character, as v from the bottom
        for (const auto& [code, glyph] : atlas.glyphs) {
            EXPECT_GE(glyph.v0, 0.0f) << size << " U+" << std::hex << code;
            EXPECT_LE(glyph.v1, 1.0f) << size << " U+" << std::hex << code;
            lowest = std::min(lowest, glyph.v0);
        }
        if (height == width) {
            EXPECT_LT(lowest, 0.5f) << size << ": they would have fitted in half the page";
        }

        UploadRecorder gpu, another;
        ASSERT_NE(atlas.texture->Resolve(gpu), nullptr);
        ASSERT_NE(atlas.texture->Resolve(another), nullptr);
        ASSERT_EQ(gpu.uploads.size(), 1u);
        EXPECT_EQ(another.uploads[0].rgba, gpu.uploads[0].rgba) << size;
        EXPECT_NE(std::count(gpu.uploads[0].rgba.begin(), gpu.uploads[0].rgba.end(), 255), 0) << size;
    }
}

// Only a picture drawn as a sprite from one level, with more than half of it from the top one
// colour a row and no vertical repeat, is held as a column and its lower half. A backdrop (tiled
// side by side) with an opaque sky of an eighth to a half of it stays whole on the GPU and is
// drawn above its sky's cut in flat bands; a clear top (the hills' layer) or a thin sky is not.
TEST(TextureColumnTopTest, OnlyASpriteWhoseUpperHalfIsOneColourARowIsHeldAsTwo) {
    auto picture = [](int skyRows, bool sideways, bool repeatUp, uint8_t skyAlpha) {
        std::vector<uint8_t> px;  // top row first: rows of one colour each, then a pattern
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool sky = y < skyRows;
                const uint8_t a = sky ? skyAlpha : 255;
                px.insert(px.end(), {uint8_t(y * 10 * a / 255), uint8_t((sky ? 90 : x * 30) * a / 255), uint8_t(200 * a / 255), a});
            }
        auto texture = Texture::FromPixels(8, 16, px);
        texture->SetRepeat(sideways, repeatUp);
        return texture;
    };
    enum Held { Whole, Halves, Bands };
    struct Case {
        const char* what;
        int skyRows;
        bool asSprite, sideways, repeatUp;
        uint8_t skyAlpha;
        Held held;
    };
    const Case cases[] = {
        {"sky over more than half", 11, true, true, false, 255, Halves},
        {"all sky", 16, true, true, false, 255, Halves},
        {"sky over more than half, not tiled", 11, true, false, false, 255, Halves},
        {"sky over less than half", 10, true, true, false, 255, Bands},
        {"sky over an eighth", 2, true, true, false, 255, Bands},
        {"sky over a sixteenth", 1, true, true, false, 255, Whole},
        {"sky over less than half, not tiled", 10, true, false, false, 255, Whole},
        {"clear over less than half", 10, true, true, false, 0, Whole},
        {"not a sprite", 11, false, true, false, 255, Whole},
        {"repeated upwards", 11, true, true, true, 255, Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = picture(c.skyRows, c.sideways, c.repeatUp, c.skyAlpha);
        texture->DrawnAt(0.5f, c.asSprite);
        UploadRecorder gpu;
        ASSERT_NE(texture->Resolve(gpu), nullptr);
        ASSERT_EQ(gpu.uploads.size(), 1u);
        EXPECT_EQ(gpu.uploads[0].height, c.held == Halves ? 8 : 16);
        const Texture::ColumnTop* top = texture->columnTop();
        ASSERT_EQ(top != nullptr, c.held != Whole);
        if (!top) continue;
        EXPECT_GT(top->splitV * 16, 16 - c.skyRows + 0.5f) << "the column is read only where the rows are one colour";
        EXPECT_FALSE(top->stops.empty());
        EXPECT_FLOAT_EQ(top->stops.front().v, top->splitV);
        EXPECT_FLOAT_EQ(top->stops.back().v, 1);
        if (c.held == Bands) {
            EXPECT_EQ(top->column, nullptr);
            EXPECT_EQ(top->lowerV, 1);
        } else {
            ASSERT_NE(top->column, nullptr);
            EXPECT_EQ(top->lowerV, 2);
            EXPECT_EQ(top->column->width(), 1);
            EXPECT_EQ(top->column->height(), 16);
            EXPECT_LT(top->splitV * 16, 7.5f) << "the lower half is read only below its top row";
            for (int y = 0; y < 16; ++y)
                EXPECT_NEAR(top->column->GetPixel(0, y).r, texture->GetPixel(0, y).r, 1e-6) << y;
        }
        texture->DrawnAt(0.5f, false);  // drawn some other way: whole again
        texture->SetSmooth(false);
        ASSERT_NE(texture->Resolve(gpu), nullptr);
        EXPECT_EQ(gpu.uploads.back().height, 16);
        EXPECT_EQ(texture->columnTop(), nullptr);
    }
}

// Drawn smaller or larger, the GPU gets the one level nearest the size the picture is seen at,
// and keeps it while the size stays within three quarters of a level.
TEST(TextureLevelsTest, TheLevelNearestTheDrawnSizeIsUploadedWithHysteresis) {
    test_support::TempDir dir("levels");
    std::vector<uint8_t> px(64 * 32 * 4, 200);
    std::string error;
    ASSERT_TRUE(TextureFile::Write(dir / "p.brtx", 64, 32, px, error)) << error;
    auto texture = Texture::FromFile(dir / "p.brtx");
    ASSERT_NE(texture, nullptr);
    UploadRecorder gpu;

    texture->Resolve(gpu);  // asked nothing: every level, mipmapped
    ASSERT_EQ(gpu.uploads.size(), 1u);
    EXPECT_TRUE(gpu.uploads[0].mipmaps);
    EXPECT_EQ(gpu.uploads[0].smallerLevels, 6u);

    struct Step {
        float texelsPerPixel;
        int width;  // of the level on the GPU afterwards
    };
    const Step steps[] = {{1.37f, 64}, {1.6f, 64}, {1.8f, 32}, {1.3f, 32}, {1.1f, 64}, {0.25f, 64}, {5.0f, 16}, {100, 1}};
    for (const Step& s : steps) {
        for (int frame = 0; frame < 40; ++frame) {  // a drawing that stays at that size a while
            texture->DrawnAt(s.texelsPerPixel);
            texture->Resolve(gpu);
        }
        EXPECT_EQ(gpu.uploads.back().width, s.width) << s.texelsPerPixel;
        EXPECT_FALSE(gpu.uploads.back().mipmaps);
        EXPECT_EQ(gpu.uploads.back().smallerLevels, 0u);
    }
    EXPECT_EQ(gpu.uploads.size(), 6u) << "an upload only where the level changed";
}

// One picture drawn at two sizes in every frame (the counter's coin and a coin flying to it),
// with or without smaller levels of its own, is held as its finer drawing needs, uploaded once;
// when only one drawing is left, what it does not need is given up after a while.
TEST(TextureLevelsTest, APictureDrawnAtTwoSizesIsNotUploadedAtEveryDraw) {
    test_support::TempDir dir("levels");
    std::vector<uint8_t> px(64 * 32 * 4, 200);
    std::string error;
    ASSERT_TRUE(TextureFile::Write(dir / "p.brtx", 64, 32, px, error)) << error;
    struct Case {
        std::shared_ptr<Texture> texture;
        int bothWidth;  // on the GPU while drawn at both sizes
        bool bothMipmaps;
        float alone;  // then drawn at this size only
        int aloneWidth;
        bool aloneMipmaps;
    };
    // Of a picture with no smaller levels of its own, the GPU's mipmaps serve both sizes.
    Case cases[] = {{Texture::FromFile(dir / "p.brtx"), 64, false, 4.5f, 16, false},
                    {Texture::FromPixels(64, 32, px), 64, true, 0.8f, 64, false}};
    for (Case& c : cases) {
        ASSERT_NE(c.texture, nullptr);
        UploadRecorder gpu;
        for (int frame = 0; frame < 100; ++frame) {
            c.texture->DrawnAt(frame % 2 ? 0.8f : 4.5f);
            c.texture->Resolve(gpu);
            c.texture->DrawnAt(frame % 2 ? 4.5f : 0.8f);
            c.texture->Resolve(gpu);
        }
        ASSERT_LE(gpu.uploads.size(), 2u) << "taken at its first draw, and the finer one at once";
        EXPECT_EQ(gpu.uploads.back().width, c.bothWidth);
        EXPECT_EQ(gpu.uploads.back().mipmaps, c.bothMipmaps);
        const size_t before = gpu.uploads.size();
        for (int frame = 0; frame < 100; ++frame) {
            c.texture->DrawnAt(c.alone);
            c.texture->Resolve(gpu);
        }
        EXPECT_EQ(gpu.uploads.size(), before + 1);
        EXPECT_EQ(gpu.uploads.back().width, c.aloneWidth);
        EXPECT_EQ(gpu.uploads.back().mipmaps, c.aloneMipmaps);
    }
}

}  // namespace
