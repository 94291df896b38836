#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderDevice.h"

namespace engine {
namespace {
// The loaders are there for anyone who includes a texture, with or without a renderer.
const bool gLoadersInstalled = (RenderAssets::InstallLoaders(), true);

// Draws in a row that would all do with a coarser level before a picture gives its level up.
constexpr int kDrawsBeforeCoarser = 32;

// A picture file's pixels as a texture stores them: bottom row first, premultiplied if asked.
void ToStored(std::vector<uint8_t>& rgba, int width, int height, const TextureSettings& settings) {
    FlipRows(rgba, width, height);
    if (settings.premultiply) PremultiplyAlpha(rgba);
}
}  // namespace

Texture::Texture(int width, int height, TextureSettings settings)
    : width_(width), height_(height), settings_(settings) {
    (void)gLoadersInstalled;
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, TextureSettings settings) {
    // Four bytes a pixel: a 2x2 picture needs exactly 16. The cast makes the product a size_t
    // before it can overflow an int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Write("Texture::FromPixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");
        return nullptr;
    }
    ToStored(rgba, width, height, settings);
    std::shared_ptr<Texture> t(new Texture(width, height, settings));
    t->pixels_ = std::move(rgba);
    t->levelStart_ = {0};
    return t;
}

std::shared_ptr<Texture> Texture::FromMaker(int width, int height, std::function<std::vector<uint8_t>()> make,
                                            TextureSettings settings) {
    if (width <= 0 || height <= 0 || !make) {
        Log::Write("Texture::FromMaker: no " + std::to_string(width) + "x" + std::to_string(height) + " picture to make");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture(width, height, settings));
    t->make_ = std::move(make);
    return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file, TextureSettings settings) {
    std::string error;
    std::shared_ptr<Texture> t;
    // Either branch leaves t null when its read fails, and the shared check below logs the reason.
    if (file.extension() == TextureFile::kExtension) {
        TextureFile header;
        if (TextureFile::ReadHeader(file, header, error)) {
            settings.premultiply = true;  // the build stores its pictures premultiplied
            t.reset(new Texture(header.width, header.height, settings));
            t->coverage_ = std::move(header.coverage);
            t->baked_ = true;
            t->storedLevels_ = header.levels();
        }
    } else {
        int width = 0, height = 0;
        if (ReadPictureSize(file, width, height, error)) t.reset(new Texture(width, height, settings));
    }
    if (!t) {
        Log::Write("Cannot read picture " + file.string() + ": " + error);
        return nullptr;
    }
    t->file_ = file;
    t->SetName(file.stem().string());
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = FromPixels(1, 1, {255, 255, 255, 255});
        t->SetName("White");
        return t;
    }();
    return white;
}

bool Texture::LoadPixels() const {
    if (!pixels_.empty()) return true;
    if (make_ && !loadFailed_) {
        std::vector<uint8_t> rgba = make_();
        if (rgba.size() == static_cast<size_t>(width_) * height_ * 4) {
            ToStored(rgba, width_, height_, settings_);
            pixels_ = std::move(rgba);
            levelStart_ = {0};
            if (!coverage_.known()) coverage_ = TextureCoverage::Measure(pixels_.data(), width_, height_);
            return true;
        }
        Log::Write("Picture " + name_ + " was made at the wrong size: " + std::to_string(rgba.size()) + " bytes");
        loadFailed_ = true;
        return false;
    }
    if (file_.empty() || loadFailed_) return false;
    std::string error;
    if (baked_) {
        TextureFile f;
        if (TextureFile::Read(file_, f, error) && f.width == width_ && f.height == height_) {
            pixels_ = std::move(f.pixels);
            levelStart_ = std::move(f.levelStart);
            return true;
        }
    } else {
        Picture picture;
        if (ReadPicture(file_, picture, error) && picture.width == width_ && picture.height == height_) {
            ToStored(picture.rgba, width_, height_, settings_);
            pixels_ = std::move(picture.rgba);
            levelStart_ = {0};
            if (!coverage_.known()) coverage_ = TextureCoverage::Measure(pixels_.data(), width_, height_);
            return true;
        }
    }
    if (error.empty()) error = "the file changed size since it was first read";
    Log::Write("Cannot read picture " + file_.string() + ": " + error);
    loadFailed_ = true;
    return false;
}

const TextureCoverage& Texture::coverage() const {
    if (levelCoverage_.known()) return levelCoverage_;
    if (!coverage_.known() && pixels_.empty() && make_) LoadPixels();  // known from the start, as if made from pixels
    if (!coverage_.known() && !pixels_.empty()) coverage_ = TextureCoverage::Measure(pixels_.data(), width_, height_);
    return coverage_;
}

void Texture::SetRepeat(bool repeat, bool vertically) {
    if (settings_.repeat == repeat && settings_.repeatVertically == vertically) return;
    settings_.repeat = repeat;
    settings_.repeatVertically = vertically;
    ForgetDeviceCopy();
}

void Texture::SetSmooth(bool smooth) {
    if (settings_.smooth == smooth) return;
    settings_.smooth = smooth;
    ForgetDeviceCopy();
}

void Texture::ForgetDeviceCopy() const {
    handle_.reset();
    handleDevice_ = 0;
    columnTop_ = {};
    SetLevelCoverage({});
}

void Texture::SetLevelCoverage(TextureCoverage cells) const {
    if (!cells.known() && !levelCoverage_.known()) return;
    levelCoverage_ = std::move(cells);
    ++coverageSerial_;
}

namespace {
// How many rows from the top of a level (stored bottom row first) are each one colour.
int UniformTopRows(const uint8_t* rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    int rows = 0;
    for (int y = height - 1; y >= 0; --y, ++rows) {
        const uint8_t* p = rgba + static_cast<size_t>(y) * row;
        if (std::memcmp(p, p + 4, row - 4) != 0) break;  // the row against itself a pixel along
    }
    return rows;
}

// The colours a smooth column gives from `fromRow` (a row boundary, rows from the bottom) to its
// top edge, as the fewest straight runs that stay within kColumnTolerance of every texel; none when
// that takes more than kMaxColumnStops.
constexpr float kColumnTolerance = 1.001f;  // of 255: the drawn sky stays within a step of its texels
constexpr size_t kMaxColumnStops = 17;     // a sky takes a few; a picture of many bends is read as it is
std::vector<Texture::ColumnStop> ColumnStops(const uint8_t* rgba, int width, int height, int fromRow) {
    struct Point {
        float v;
        float c[4];
    };
    auto texel = [&](int y) { return rgba + static_cast<size_t>(y) * width * 4; };
    std::vector<Point> points;
    Point first{static_cast<float>(fromRow) / height, {}};
    for (int i = 0; i < 4; ++i) first.c[i] = (texel(fromRow - 1)[i] + texel(fromRow)[i]) / 2.0f;
    points.push_back(first);
    for (int y = fromRow; y < height; ++y) {
        Point p{(y + 0.5f) / height, {}};
        for (int i = 0; i < 4; ++i) p.c[i] = texel(y)[i];
        points.push_back(p);
    }
    Point top = points.back();
    top.v = 1;
    points.push_back(top);

    auto stopAt = [](const Point& p) {
        Texture::ColumnStop s;
        s.v = p.v;
        for (int i = 0; i < 4; ++i) s.rgba[i] = static_cast<uint8_t>(std::lround(p.c[i]));
        return s;
    };
    // Whether every point between a and b lies on the straight run between a's and b's stops.
    auto straight = [&](size_t a, size_t b) {
        const Texture::ColumnStop from = stopAt(points[a]), to = stopAt(points[b]);
        for (size_t k = a + 1; k < b; ++k) {
            const float t = (points[k].v - from.v) / (to.v - from.v);
            for (int i = 0; i < 4; ++i)
                if (std::fabs(from.rgba[i] + (to.rgba[i] - from.rgba[i]) * t - points[k].c[i]) > kColumnTolerance) return false;
        }
        return true;
    };
    std::vector<Texture::ColumnStop> stops{stopAt(points.front())};
    for (size_t a = 0; a + 1 < points.size();) {
        size_t b = a + 1;
        while (b + 1 < points.size() && straight(a, b + 1)) ++b;
        stops.push_back(stopAt(points[b]));
        if (stops.size() > kMaxColumnStops) return {};
        a = b;
    }
    return stops;
}
}  // namespace

bool Texture::HoldAsColumnTop(TextureUpload& upload) const {
    const int w = upload.width, h = upload.height;
    if (!asSprite_ || !upload.rgba || w < 2 || h < 8 || h % 2 != 0 || (settings_.repeat && settings_.repeatVertically)) return false;
    // Drawn from the column, a pixel reads rows at or above the one below it; from the lower half,
    // rows at or below the one above it (clamped at the half's top edge). With rows from
    // `h - uniform` up all one colour a row, any cut between h - uniform + 0.5 and h / 2 - 0.5
    // (texel rows from the bottom) gives the whole level's pixels on both sides. The cut is the
    // lowest row boundary among them: above it the sky is flat colours, which cost least to draw.
    const int uniform = UniformTopRows(upload.rgba, w, h);
    const float lowest = static_cast<float>(h - uniform) + 0.5f, highest = static_cast<float>(h) / 2 - 0.5f;
    const int splitRow = static_cast<int>(std::ceil(lowest));
    columnTop_.splitV = static_cast<float>(splitRow) / static_cast<float>(h);
    if (lowest + 2 > highest) {
        // Fewer rows of sky than half: a lower part of any other height might not repeat sideways
        // on a phone's GL ES 2, so the GPU keeps the whole picture, but a backdrop (tiled side by
        // side) whose opaque sky is an eighth of it or more is still drawn in flat bands up there.
        const uint8_t* topRow = upload.rgba + static_cast<size_t>(h - 1) * w * 4;
        if (!settings_.smooth || !settings_.repeat || uniform < h / 8 || uniform < 2 || topRow[3] != 255) return false;
        std::vector<ColumnStop> stops = ColumnStops(upload.rgba, w, h, splitRow);
        if (stops.empty()) return false;
        columnTop_.stops = std::move(stops);
        columnTop_.lowerV = 1;
        return true;
    }
    std::vector<uint8_t> column(static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)  // top row first, as FromPixels takes them; already premultiplied
        std::memcpy(&column[static_cast<size_t>(h - 1 - y) * 4], upload.rgba + static_cast<size_t>(y) * w * 4, 4);
    TextureSettings settings = settings_;
    settings.premultiply = false;
    columnTop_.column = FromPixels(1, h, std::move(column), settings);
    columnTop_.column->SetName(name_ + " column");
    columnTop_.column->DrawnAt(1);  // one level, drawn as the level it stands for
    if (settings_.smooth) columnTop_.stops = ColumnStops(upload.rgba, w, h, splitRow);
    columnTop_.lowerV = 2;
    upload.height = h / 2;  // rows from the bottom
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    // The range is tested first, so a point outside the picture loads nothing. Pixels loaded here
    // stay in memory until the next upload.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !LoadPixels()) return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::DrawnAt(float texelsPerPixel, bool asSprite) const {
    if (!(texelsPerPixel > 0)) return;
    asSprite_ = asSprite;
    const float level = std::log2(texelsPerPixel);
    // A picture without smaller levels of its own keeps the GPU's mipmaps where it is drawn small:
    // those serve any size, so they are what is taken at once.
    int wanted;
    bool finer;
    if (storedLevels_ == 1) {
        wanted = level > 0.75f ? -1 : 0;
        finer = wanted < 0;
    } else {
        if (wantedLevel_ >= 0 && std::fabs(level - static_cast<float>(wantedLevel_)) <= 0.75f) {
            coarserDraws_ = 0;
            return;
        }
        wanted = std::clamp(static_cast<int>(std::lround(level)), 0, storedLevels_ - 1);
        finer = wantedLevel_ >= 0 && wanted < wantedLevel_;
    }
    if (wanted == wantedLevel_ || finer || !drawn_) {
        coarserDraws_ = 0;
    } else if (++coarserDraws_ < kDrawsBeforeCoarser) {
        return;
    }
    drawn_ = true;
    wantedLevel_ = wanted;
    coarserDraws_ = 0;
}

// The pointer leads into pixels_ or `scratch`, so both must stay unchanged until the upload is
// done. A level read from the file goes to `scratch` alone and leaves pixels_ as it was.
const uint8_t* Texture::LevelPixels(int level, std::vector<uint8_t>& scratch) const {
    if (!pixels_.empty() && static_cast<size_t>(level) < levelStart_.size()) return pixels_.data() + levelStart_[static_cast<size_t>(level)];
    if (baked_ && !loadFailed_) {
        TextureFile f;
        std::string error;
        if (TextureFile::ReadLevel(file_, level, f, error)) {
            scratch = std::move(f.pixels);
            return scratch.data();
        }
        Log::Write("Cannot read picture " + file_.string() + ": " + error);
        loadFailed_ = true;
        return nullptr;
    }
    return LoadPixels() ? pixels_.data() : nullptr;
}

DeviceTexture* Texture::Resolve(RenderDevice& device) const {
    const int level = wantedLevel_;
    if (handle_ && handleDevice_ == device.serial() && handleLevel_ == level) return handle_.get();
    TextureUpload upload;
    upload.width = width_;
    upload.height = height_;
    upload.repeat = settings_.repeat;
    upload.repeatVertically = settings_.repeatVertically;
    upload.smooth = settings_.smooth;
    const bool pictures = device.drawsPictures();
    std::vector<uint8_t> scratch;
    if (pictures && level >= 0) {
        upload.width = TextureFile::LevelWidth(width_, level);
        upload.height = TextureFile::LevelWidth(height_, level);
        upload.mipmaps = false;
        upload.rgba = LevelPixels(level, scratch);
        if (!upload.rgba) return nullptr;
        // An opaque picture is drawn whole whatever its cells say.
        const TextureCoverage& whole = coverage_.known() ? coverage_ : coverage();
        SetLevelCoverage(whole.opaque ? TextureCoverage{}
                                      : TextureCoverage::MeasureLevel(upload.rgba, upload.width, upload.height, level, whole.cellsX, whole.cellsY));
        columnTop_ = {};
        HoldAsColumnTop(upload);
    } else if (pictures) {
        columnTop_ = {};
        SetLevelCoverage({});
        if (!LoadPixels()) return nullptr;
        upload.rgba = pixels_.data();
        for (size_t l = 1; l < levelStart_.size(); ++l) upload.smallerLevels.push_back(pixels_.data() + levelStart_[l]);
    }
    handle_.reset();  // before the new one: the GPU need not hold both
    handle_ = device.CreateTexture(upload);
    if (!handle_) {
        columnTop_ = {};
        SetLevelCoverage({});
    }
    handleDevice_ = handle_ ? device.serial() : 0;
    handleLevel_ = level;
    // The GPU keeps its copy; a file can be read (a maker's picture made) again should another
    // device or level be needed.
    if (pictures && handle_ && (!file_.empty() || make_)) {
        std::vector<uint8_t>().swap(pixels_);
        levelStart_.clear();
    }
    return handle_.get();
}

}  // namespace engine
