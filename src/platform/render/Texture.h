#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextureFile.h"

namespace engine {

class DeviceTexture;
class RenderDevice;
struct TextureUpload;

struct TextureSettings {
    bool repeat = false;      // wraps around (terrain fill, noise) instead of clamping at the edge
    bool smooth = true;       // bilinear filtering; false keeps hard pixel edges
    bool premultiply = true;  // stores colour × alpha, which keeps soft edges free of dark fringes
    bool repeatVertically = true;  // with repeat, top to bottom too; not for a layer tiled only side by side
};

// A picture the GPU samples. A texture made from pixels keeps them, bottom row first, so it can be
// uploaded again to a new device (a phone drops the GL context when the app goes to the
// background); one made by a maker keeps the maker instead. A texture from a file knows only its size until its pixels are needed: they are
// read when it is first drawn (or asked for a pixel) and let go once the GPU has them, so a run
// that draws nothing decodes nothing, and a drawn one keeps one copy, the GPU's.
//
// Resources::Load<Texture>("trucks/MonsterTruck1_normal") reads <assets>/art/<path>.brtx, the form
// the build makes of <path>.png, or the PNG itself where there is none.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `rgba` holds width × height pixels with straight alpha, top row first as in a picture file.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               TextureSettings settings = {});
    // A picture the program draws itself and can draw again (a font's glyph page): `make` gives its
    // pixels as FromPixels takes them, when they are first needed; they are let go once the GPU has
    // them, as a file's are, and made again only for another device.
    static std::shared_ptr<Texture> FromMaker(int width, int height, std::function<std::vector<uint8_t>()> make,
                                              TextureSettings settings = {});
    // Null, with one log line, when the file is missing or unreadable. A PNG's header is read now,
    // its pixels when they are needed; the build's form is read as it is stored (premultiplied).
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file, TextureSettings settings = {});
    // One opaque white pixel: what a coloured rectangle samples.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const TextureSettings& settings() const { return settings_; }
    // `vertically` false: wraps from side to side only, so the top row is never filtered with the
    // bottom one (a backdrop tiled side by side shows no line of its ground along its top edge).
    void SetRepeat(bool repeat, bool vertically = true);
    void SetSmooth(bool smooth);

    // Which parts of the picture show, for drawing only those and drawing opaque parts without
    // blending. Not known (known() false) for a PNG until it has been drawn once.
    // Which cells of the picture show: those of the level the GPU holds by itself, once it holds
    // one (they hug the shapes closer), else those of the whole picture with every level.
    const TextureCoverage& coverage() const;
    // Changes each time the cells coverage() gives change: quads cut along the old ones are stale.
    unsigned coverageSerial() const { return coverageSerial_; }

    // The stored colour at (x, y), y from the bottom, with alpha as stored (premultiplied unless
    // the settings said otherwise). Black outside the picture.
    Color GetPixel(int x, int y) const;

    // Drawn at about this many of the picture's pixels per screen pixel (a layer far away is drawn
    // small). The GPU then holds the one level of the picture nearest that size, drawn without
    // mipmaps: as sharp as a mipmapped picture, far cheaper for a software GPU to draw, and smaller.
    // A level is kept while the size stays within three quarters of a level of it; only then is
    // another level uploaded. Until asked (emitters, passes' noise), the GPU gets every level.
    // A picture drawn at several sizes at once (the counter's coin and the coins flying to it)
    // takes at once what its finest drawing needs, and gives it up only after a run of draws
    // that all would do with less, not at every draw.
    // `asSprite`: drawn only as quads (QuadBatch), which can draw it from two pictures (ColumnTop).
    void DrawnAt(float texelsPerPixel, bool asSprite = false) const;

    // A picture drawn as a sprite from one level whose upper rows are each one colour (a sky) is
    // held as two: from `splitV` up (v from the bottom) by `column`, one pixel wide and as high as
    // the level, drawn with the same texture coordinates; below it by the GPU's copy of this
    // picture, which then holds only the lower half of the level (its v times `lowerV`, 2). Both
    // give the very pixels the whole level gives there. A backdrop with less sky than half keeps
    // its whole level on the GPU (`lowerV` 1) and no column, and is drawn above the cut from its
    // stops. Null while the picture is drawn whole; known once resolved.
    // The column's part above the cut is a run of colours that a GPU blends linearly from row to
    // row; where a few straight runs follow it to within a step of rounding, it is drawn as those:
    // `stops` (v from the bottom, rising, the first at splitV and the last at the top edge) with
    // their premultiplied colours, linear in between. A flat colour costs a software GPU half what
    // reading a picture does, and a sky is most of a screen. Empty: drawn from `column`.
    struct ColumnStop {
        float v = 0;
        uint8_t rgba[4] = {};
    };
    struct ColumnTop {
        std::shared_ptr<Texture> column;  // null: the GPU's copy is whole, and `stops` are known
        float splitV = 1;
        std::vector<ColumnStop> stops;
        float lowerV = 2;
    };
    const ColumnTop* columnTop() const { return columnTop_.column || !columnTop_.stops.empty() ? &columnTop_ : nullptr; }

    // The device's copy, made (again) when the device differs from the last one asked, or another
    // level is wanted.
    virtual DeviceTexture* Resolve(RenderDevice& device) const;

protected:
    Texture(int width, int height, TextureSettings settings);
    void ForgetDeviceCopy() const;

    int width_;
    int height_;
    TextureSettings settings_;
    std::string name_;

private:
    // Reads the file's pixels when they are not in memory; false (logged once) when it cannot.
    bool LoadPixels() const;
    // Takes these cells (or none) for the level the GPU holds, counting the change.
    void SetLevelCoverage(TextureCoverage cells) const;
    // Makes the upload the lower half of its level, and the column above it, where ColumnTop says.
    bool HoldAsColumnTop(TextureUpload& upload) const;
    // One level's pixels for an upload: from memory, or read from the file into `scratch`.
    const uint8_t* LevelPixels(int level, std::vector<uint8_t>& scratch) const;

    std::filesystem::path file_;                 // where the pixels are read from; empty: made from pixels
    std::function<std::vector<uint8_t>()> make_;  // or what makes them again
    bool baked_ = false;                         // the file is the build's form
    mutable std::vector<uint8_t> pixels_;        // bottom row first; every level for a baked file
    mutable std::vector<size_t> levelStart_;     // of each level in pixels_
    mutable TextureCoverage coverage_;
    mutable TextureCoverage levelCoverage_;  // of the one level the GPU holds, when it holds one
    mutable unsigned coverageSerial_ = 0;
    mutable bool loadFailed_ = false;
    int storedLevels_ = 1;                       // levels the file holds (the build's form has all)
    mutable int wantedLevel_ = -1;               // -1: every level, with mipmaps
    mutable bool drawn_ = false;                 // DrawnAt asked at least once
    mutable int coarserDraws_ = 0;               // draws in a row that would do with less
    mutable bool asSprite_ = false;              // may be held as two (ColumnTop)
    mutable ColumnTop columnTop_;
    mutable std::unique_ptr<DeviceTexture> handle_;
    mutable uint64_t handleDevice_ = 0;
    mutable int handleLevel_ = -1;
};

}  // namespace engine
