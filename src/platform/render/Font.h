#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// Where one character sits relative to the pen on the baseline (pixels, y up) and where it is in
// its atlas (0..1, v from the bottom).
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

// The characters of a font drawn once at one pixel size into a texture.
struct GlyphAtlas {
    float pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    std::shared_ptr<Texture> texture;
    std::map<uint32_t, Glyph> glyphs;
    const Glyph* Find(uint32_t codepoint) const;
};

// Which characters an atlas holds. Latin1: printable ASCII and Latin-1, enough for most text.
// Wide: those and Latin Extended-A, Cyrillic and the general punctuation (dashes, quotation marks),
// baked only at the sizes where a text needs one of them.
enum class GlyphSet { Latin1, Wide };

// A TrueType font (through stb_truetype) for the UI's text.
// Resources::Load<Font>("Andika-Regular") reads <assets>/fonts/Andika-Regular.ttf.
class Font {
public:
    // Null, with one log line, when the file is missing or not a font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);
    // The font the build copied into the assets; null (logged once) when there is none.
    static std::shared_ptr<Font> Default();
    ~Font();

    // The atlas to draw text of this pixel size with: baked at the next of a few fixed sizes at or
    // above it (drawn a little smaller), so text that grows in a tween makes no new atlas per frame.
    const GlyphAtlas& AtlasFor(float pixelSize, GlyphSet set = GlyphSet::Latin1);
    // The smallest set that holds every character of the text.
    static GlyphSet SetFor(const std::vector<uint32_t>& text);
    static bool InSet(uint32_t codepoint, GlyphSet set);
    // The font itself draws this character (it is no empty box or missing glyph).
    bool HasGlyph(uint32_t codepoint) const;
    // Kerning between two characters at the atlas' size, in pixels.
    float Kerning(const GlyphAtlas& atlas, uint32_t left, uint32_t right) const;

    const std::string& name() const { return name_; }

private:
    Font() = default;
    std::unique_ptr<GlyphAtlas> Bake(float pixelSize, GlyphSet set) const;

    struct Info;
    std::unique_ptr<Info> info_;
    std::shared_ptr<const std::vector<unsigned char>> data_;  // shared with the pages, which draw themselves again from it
    std::string name_;
    std::map<std::pair<int, GlyphSet>, std::unique_ptr<GlyphAtlas>> atlases_;
};

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
