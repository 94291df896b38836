#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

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
struct CodeRange {
    uint32_t first, count;
};
constexpr CodeRange kLatin1[] = {{32, 95}, {160, 96}};  // printable ASCII, Latin-1
constexpr CodeRange kWideMore[] = {{0x100, 128}, {0x400, 96}, {0x2010, 24}};  // Latin Extended-A, Cyrillic, punctuation
bool In(uint32_t cp, const CodeRange& r) { return cp >= r.first && cp < r.first + r.count; }

// The characters drawn into a page of this size (one byte of coverage a pixel, top row first), with
// a pixel of padding against bleeding, and where each went in `chars`; empty when they do not all
// fit. The same font, size and page always come out the same, so a page can be drawn again.
std::vector<unsigned char> PackPage(const unsigned char* font, float pixelSize, const std::vector<CodeRange>& codes,
                                    int width, int height, std::vector<std::vector<stbtt_packedchar>>& chars) {
    chars.assign(codes.size(), {});
    std::vector<stbtt_pack_range> ranges(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        chars[i].resize(codes[i].count);
        ranges[i] = {};
        ranges[i].font_size = pixelSize;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(codes[i].first);
        ranges[i].num_chars = static_cast<int>(codes[i].count);
        ranges[i].chardata_for_range = chars[i].data();
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 1, nullptr)) return {};
    if (pixelSize < 40) stbtt_PackSetOversampling(&pack, 2, 1);  // crisper small text
    int packed = stbtt_PackFontRanges(&pack, font, 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!packed) return {};
    return coverage;
}

// A page's pixels: white, its coverage as alpha.
std::vector<uint8_t> PagePixels(const std::vector<unsigned char>& coverage) {
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    return rgba;
}
}  // namespace

bool Font::InSet(uint32_t codepoint, GlyphSet set) {
    for (const CodeRange& r : kLatin1)
        if (In(codepoint, r)) return true;
    if (set == GlyphSet::Wide)
        for (const CodeRange& r : kWideMore)
            if (In(codepoint, r)) return true;
    return false;
}

GlyphSet Font::SetFor(const std::vector<uint32_t>& text) {
    for (uint32_t cp : text)
        if (cp != '\n' && !InSet(cp, GlyphSet::Latin1)) return GlyphSet::Wide;
    return GlyphSet::Latin1;
}

bool Font::HasGlyph(uint32_t codepoint) const { return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0; }

// A character outside the atlas falls back to '?'. The result is null when that is absent too, as
// in an atlas that could not be baked.
const Glyph* GlyphAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    // Read at its size: the font is kept whole for as long as text is drawn with it.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    auto data = std::make_shared<std::vector<unsigned char>>();
    if (in) {
        data->resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(data->size()))) data->clear();
    }
    std::shared_ptr<Font> font(new Font());
    font->info_ = std::make_unique<Info>();
    font->data_ = std::move(data);
    int offset = font->data_->empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_->data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_->data(), offset)) {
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

const GlyphAtlas& Font::AtlasFor(float pixelSize, GlyphSet set) {
    int size = kBakedSizes[std::size(kBakedSizes) - 1];
    for (int s : kBakedSizes)
        if (s >= pixelSize) {
            size = s;
            break;
        }
    auto& slot = atlases_[{size, set}];
    if (!slot) slot = Bake(static_cast<float>(size), set);
    return *slot;
}

std::unique_ptr<GlyphAtlas> Font::Bake(float pixelSize, GlyphSet set) const {
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    float scale = stbtt_ScaleForPixelHeight(&info_->font, pixelSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    atlas->ascent = ascent * scale;
    atlas->descent = descent * scale;
    atlas->lineGap = lineGap * scale;

    std::vector<CodeRange> codes(std::begin(kLatin1), std::end(kLatin1));
    if (set == GlyphSet::Wide) codes.insert(codes.end(), std::begin(kWideMore), std::end(kWideMore));
    std::vector<std::vector<stbtt_packedchar>> chars;

    // The smallest page that holds every character: square, or half as high, the smaller first. The
    // characters sit where they would in the square page of that width (the packer fills from the
    // top), so text is drawn from the same pixels.
    for (int side = 256; side <= 4096; side *= 2)
        for (int height : {side / 2, side}) {
            std::vector<unsigned char> coverage = PackPage(data_->data(), pixelSize, codes, side, height, chars);
            if (coverage.empty()) continue;

            // The GPU keeps the page (it takes this drawing of it first); the font draws it again
            // should another device need it.
            auto first = std::make_shared<std::vector<unsigned char>>(std::move(coverage));
            auto make = [first, font = data_, pixelSize, codes, side, height] {
                if (!first->empty()) return PagePixels(std::exchange(*first, {}));
                std::vector<std::vector<stbtt_packedchar>> unused;
                return PagePixels(PackPage(font->data(), pixelSize, codes, side, height, unused));
            };
            atlas->texture = Texture::FromMaker(side, height, make);
            atlas->texture->SetName(name_ + " " + std::to_string(static_cast<int>(pixelSize)) + "px");
            auto add = [&](const std::vector<stbtt_packedchar>& range, uint32_t first) {
                for (size_t i = 0; i < range.size(); ++i) {
                    float x = 0, y = 0;
                    stbtt_aligned_quad q;
                    stbtt_GetPackedQuad(range.data(), side, height, static_cast<int>(i), &x, &y, &q, 0);
                    Glyph g;
                    // stb measures down from the baseline and the atlas' top; we measure up.
                    g.x0 = q.x0, g.x1 = q.x1, g.y0 = -q.y1, g.y1 = -q.y0;
                    g.u0 = q.s0, g.u1 = q.s1, g.v0 = 1.0f - q.t1, g.v1 = 1.0f - q.t0;
                    g.advance = range[i].xadvance;
                    atlas->glyphs[first + static_cast<uint32_t>(i)] = g;
                }
            };
            for (size_t i = 0; i < codes.size(); ++i) add(chars[i], codes[i].first);
            return atlas;
        }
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
