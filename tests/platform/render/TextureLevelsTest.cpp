#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFile.h"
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
    };
    std::vector<Upload> uploads;
    bool drawsPictures() const override { return true; }
    std::unique_ptr<DeviceTexture> CreateTexture(const TextureUpload& u) override {
        uploads.push_back({u.width, u.height, u.smallerLevels.size(), u.mipmaps, u.rgba != nullptr});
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
        texture->DrawnAt(s.texelsPerPixel);
        texture->Resolve(gpu);
        EXPECT_EQ(gpu.uploads.back().width, s.width) << s.texelsPerPixel;
        EXPECT_FALSE(gpu.uploads.back().mipmaps);
        EXPECT_EQ(gpu.uploads.back().smallerLevels, 0u);
    }
    EXPECT_EQ(gpu.uploads.size(), 6u) << "an upload only where the level changed";
}

}  // namespace
