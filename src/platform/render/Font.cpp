/*
 * Loads a TrueType file, bakes its characters into texture atlases and decodes text into the code
 * points that look them up. FromFile keeps the file's bytes, and AtlasFor picks a fixed size and
 * calls Bake the first time that size is needed. Each atlas then stays in the font's map, so later
 * text of that size costs only a lookup. Kerning is read from the font itself and scaled to match
 * the atlas.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/core/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "platform/services/Resources.h"

namespace engine {

// Wraps stb's type so that the header needs only a forward declaration.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
// The sizes atlases are baked at; larger text is drawn from the largest, scaled up.
constexpr int kBakedSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160};
// Covers 32 to 126 and 160 to 255; the control characters in between are left out.
constexpr uint32_t kFirstAscii = 32, kAsciiCount = 95, kFirstLatin1 = 160, kLatin1Count = 96;
}  // namespace

// A character outside the atlas falls back to '?'. The result is null when that is absent too, as
// in an atlas that could not be baked.
const Glyph* GlyphAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<Font> font(new Font());
    font->info_ = std::make_unique<Info>();
    // The bytes move into the font before stb sees them, because stbtt_InitFont keeps a pointer to
    // them; data_ must not change afterwards.
    font->data_ = std::move(data);
    // An unreadable file leaves no bytes, and -1 then takes the same failure path as a bad font.
    int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        Log::Write("Cannot read font " + file.string());
        return nullptr;
    }
    font->name_ = file.stem().string();
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static bool reported = false;
    std::string name = RenderAssets::defaultFontName();
    if (name.empty()) {
        if (!reported) Log::Write("No UI font was found when the game was built: text is not drawn");
        reported = true;
        return nullptr;
    }
    auto font = Resources::Load<Font>(name);
    if (!font && !reported) reported = true;  // Resources said which font is missing
    return font;
}

Font::~Font() = default;

// A request for 18 pixels gets the atlas of 20, and one for 200 gets 160. The caller scales from
// the atlas's pixelSize to the size it wanted.
const GlyphAtlas& Font::AtlasFor(float pixelSize) {
    int size = kBakedSizes[std::size(kBakedSizes) - 1];
    for (int s : kBakedSizes)
        if (s >= pixelSize) {
            size = s;
            break;
        }
    auto& slot = atlases_[size];
    if (!slot) slot = Bake(static_cast<float>(size));
    return *slot;
}

std::unique_ptr<GlyphAtlas> Font::Bake(float pixelSize) const {
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    float scale = stbtt_ScaleForPixelHeight(&info_->font, pixelSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    atlas->ascent = ascent * scale;
    atlas->descent = descent * scale;
    atlas->lineGap = lineGap * scale;

    std::vector<stbtt_packedchar> ascii(kAsciiCount), latin(kLatin1Count);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelSize;
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstAscii);
    ranges[0].num_chars = static_cast<int>(kAsciiCount);
    ranges[0].chardata_for_range = ascii.data();
    ranges[1] = ranges[0];
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstLatin1);
    ranges[1].num_chars = static_cast<int>(kLatin1Count);
    ranges[1].chardata_for_range = latin.data();

    // The smallest square that holds every character, with a pixel of padding against bleeding.
    for (int side = 256; side <= 4096; side *= 2) {
        std::vector<unsigned char> coverage(static_cast<size_t>(side) * side);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr)) break;
        if (pixelSize < 40) stbtt_PackSetOversampling(&pack, 2, 1);  // crisper small text
        int packed = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges, 2);
        stbtt_PackEnd(&pack);
        if (!packed) continue;

        std::vector<uint8_t> rgba(coverage.size() * 4);
        for (size_t i = 0; i < coverage.size(); ++i) {
            // Every pixel is white and only alpha carries the shape, so the vertex colour decides
            // the text's colour.
            rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = coverage[i];
        }
        atlas->texture = Texture::FromPixels(side, side, std::move(rgba));
        atlas->texture->SetName(name_ + " " + std::to_string(static_cast<int>(pixelSize)) + "px");
        auto add = [&](const std::vector<stbtt_packedchar>& chars, uint32_t first) {
            for (size_t i = 0; i < chars.size(); ++i) {
                // The pen starts at zero for each character, which makes the quad relative to the
                // pen instead of to the previous character.
                float x = 0, y = 0;
                stbtt_aligned_quad q;
                stbtt_GetPackedQuad(chars.data(), side, side, static_cast<int>(i), &x, &y, &q, 0);
                Glyph g;
                // stb measures down from the baseline and the atlas' top; we measure up.
                g.x0 = q.x0, g.x1 = q.x1, g.y0 = -q.y1, g.y1 = -q.y0;
                g.u0 = q.s0, g.u1 = q.s1, g.v0 = 1.0f - q.t1, g.v1 = 1.0f - q.t0;
                g.advance = chars[i].xadvance;
                atlas->glyphs[first + static_cast<uint32_t>(i)] = g;
            }
        };
        add(ascii, kFirstAscii);
        add(latin, kFirstLatin1);
        return atlas;
    }
    // The atlas returned here has metrics but no texture or glyphs. AtlasFor stores it all the
    // same, so the failure is logged once per size and font.
    Log::Write("Cannot fit the characters of " + name_ + " at " + std::to_string(pixelSize) + " pixels");
    return atlas;
}

float Font::Kerning(const GlyphAtlas& atlas, uint32_t left, uint32_t right) const {
    // stb gives kerning in font units; the scale Bake used turns it into the atlas's pixels.
    float scale = stbtt_ScaleForPixelHeight(&info_->font, atlas.pixelSize);
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)) * scale;
}

// Each lead byte tells how many continuation bytes follow, and each of those adds six bits. The
// bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9, which is é.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) extra = 1, cp = c & 0x1F;
            else if ((c >> 4) == 0xE) extra = 2, cp = c & 0x0F;
            else if ((c >> 3) == 0x1E) extra = 3, cp = c & 0x07;
            else extra = 9;  // not a lead byte
        }
        // A sequence cut off by the end of the text is rejected here, before the loop could read
        // past it.
        bool ok = extra < 9 && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just one byte, so a valid character after a broken sequence survives: C3 41
            // reads as U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace engine
