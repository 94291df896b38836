/*
 * Turns a string of character codes into glyph quads in three steps: the text is cut into index
 * ranges, the block of lines is placed in the box, and each range is walked again to emit its
 * quads. Breaking, measuring and placing all step by the same Advance, so a line's measured width
 * agrees with where its glyphs land.
 */
#include "platform/render/TextLayout.h"

#include <cstdint>

namespace engine {
namespace {

struct Line {
    size_t begin, end;  // [begin, end) of the text
    float width;
};

// A character missing from the atlas counts as width 0 but is still kerned. Kerning looks ahead in
// the whole text, so a line's last character is kerned with the space or newline after it.
float Advance(const Font& font, const GlyphAtlas& atlas, const std::vector<uint32_t>& text, size_t i, float scale) {
    const Glyph* g = atlas.Find(text[i]);
    float a = g ? g->advance : 0;
    if (i + 1 < text.size()) a += font.Kerning(atlas, text[i], text[i + 1]);
    return a * scale;
}

float Width(const Font& font, const GlyphAtlas& atlas, const std::vector<uint32_t>& text, size_t begin, size_t end,
            float scale) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(font, atlas, text, i, scale);
    return w;
}

std::vector<Line> BreakLines(const Font& font, const GlyphAtlas& atlas, const std::vector<uint32_t>& text, float maxWidth,
                             float scale) {
    std::vector<Line> lines;
    size_t start = 0;
    // With <= a text ending in '\n' still gets its last, empty line, and the result always holds
    // at least one line.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n') ++end;
        // Break [start, end) at spaces while it is too wide.
        size_t begin = start;
        // With advances of 10, no kerning and maxWidth 45, "aaa bbb" reaches 50 at index 4; [0, 3)
        // is pushed with width 30 and the next line begins at 4, past the space.
        while (true) {
            float w = 0;
            size_t lastSpace = SIZE_MAX;
            size_t i = begin;
            for (; i < end; ++i) {
                if (text[i] == ' ') lastSpace = i;
                w += Advance(font, atlas, text, i, scale);
                // Without a space so far the scan runs on, so a long word ends at the next space.
                // A maxWidth of 0 or less turns wrapping off.
                if (w > maxWidth && lastSpace != SIZE_MAX && maxWidth > 0) break;
            }
            if (i >= end) {
                lines.push_back({begin, end, Width(font, atlas, text, begin, end, scale)});
                break;
            }
            lines.push_back({begin, lastSpace, Width(font, atlas, text, begin, lastSpace, scale)});
            begin = lastSpace + 1;
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<PlacedGlyph> LayOutText(const Font& font, const GlyphAtlas& atlas, const std::vector<uint32_t>& text,
                                    TextBox box, float pixelSize, TextHorizontal horizontal, TextVertical vertical) {
    std::vector<PlacedGlyph> placed;
    if (text.empty() || atlas.glyphs.empty() || atlas.pixelSize <= 0) return placed;
    float scale = pixelSize / atlas.pixelSize;
    float ascent = atlas.ascent * scale, descent = atlas.descent * scale;
    float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
    auto lines = BreakLines(font, atlas, text, box.width, scale);
    // The line gap counts only between lines, so a single line is exactly ascent to descent high.
    float blockHeight = (ascent - descent) + lineHeight * static_cast<float>(lines.size() - 1);

    float top = box.y + box.height;  // Top
    if (vertical == TextVertical::Middle) top = box.y + (box.height + blockHeight) / 2;
    if (vertical == TextVertical::Bottom) top = box.y + blockHeight;

    float baseline = top - ascent;
    for (const Line& line : lines) {
        float x = box.x;
        if (horizontal == TextHorizontal::Center) x = box.x + (box.width - line.width) / 2;
        if (horizontal == TextHorizontal::Right) x = box.x + box.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = atlas.Find(text[i]);
            // A glyph without width, such as a space, gets no quad but still moves x.
            if (g && g->x1 > g->x0)
                placed.push_back({x + g->x0 * scale, baseline + g->y0 * scale, x + g->x1 * scale, baseline + g->y1 * scale,
                                  g->u0, g->v0, g->u1, g->v1});
            x += Advance(font, atlas, text, i, scale);
        }
        baseline -= lineHeight;
    }
    return placed;
}

}  // namespace engine
