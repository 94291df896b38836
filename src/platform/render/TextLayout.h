#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Font.h"

namespace engine {

enum class TextHorizontal { Left, Center, Right };
enum class TextVertical { Top, Middle, Bottom };

// One character placed on the screen: its quad in pixels (y up) and its atlas coordinates.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, (x, y) the bottom-left corner
};

// Lays text out in a box: lines break at '\n' and, when a line is wider than the box, at the last
// space that fits (a single word wider than the box stays whole). The block of lines is aligned
// in the box; text may overflow it, as labels do.
std::vector<PlacedGlyph> LayOutText(const Font& font, const GlyphAtlas& atlas, const std::vector<uint32_t>& text,
                                    TextBox box, float pixelSize, TextHorizontal horizontal, TextVertical vertical);

}  // namespace engine
