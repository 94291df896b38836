/*
 * Draws the world's user interface as one batch of textured quads. DrawWorld picks the enabled
 * root canvases, sorts them and gives each to a Painter, whose Visit walks down the objects,
 * handing tint, greying, clip and turn from parent to child. Images and texts both end in Quad,
 * which clips first, turns second and then adds to the batch. The batch refers to textures until
 * the Painter's destructor ends it, so the sprites and fonts in use are held in a list that must
 * outlive the Painter.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/World.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Font.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderStages.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"
#include "platform/services/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Alpha is multiplied along with the colours, so white changes nothing and fades add up.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How a control looks in each state: darker while a finger holds it, grey and faded while it
// cannot be used. The tint carries to everything inside the control (its label too).
Color StateTint(SelectionState state) {
    switch (state) {
        case SelectionState::Pressed: return {0.7f, 0.7f, 0.7f, 1};
        case SelectionState::Disabled: return {0.6f, 0.6f, 0.6f, 0.6f};
        case SelectionState::Normal: break;
    }
    return {1, 1, 1, 1};
}

// A grey version of a colour, for a control that cannot be used: children should see it is off.
Color Greyed(Color c) {
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Goes 70% of the way to grey, so a trace of the hue stays: pure red has a grey of 0.3 and
    // becomes (0.51, 0.21, 0.21).
    auto toward = [grey](float v) { return v + (grey - v) * 0.7f; };
    return {toward(c.r), toward(c.g), toward(c.b), c.a};
}

// Pictures by path, with a missing one remembered so it is logged once, not every frame.
std::shared_ptr<Sprite> SpriteAt(const std::string& path) {
    // The weak pointer lets a picture go when nobody else holds it, and it is then loaded again
    // when next asked for. An expired pointer looks the same as one never set, so a failed load
    // needs its own mark.
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        bool missing = false;
    };
    static std::map<std::string, Entry> cache;
    static unsigned generation = RenderAssets::generation();
    // A new generation forgets the missing marks too, so a path that failed before gets another
    // try.
    if (generation != RenderAssets::generation()) {
        cache.clear();
        generation = RenderAssets::generation();
    }
    Entry& e = cache[path];
    if (e.missing) return nullptr;
    if (auto s = e.sprite.lock()) return s;
    auto s = Resources::Load<Sprite>(path);
    if (!s) e.missing = true;
    e.sprite = s;
    return s;
}

// The layout takes each direction separately, so one anchor is split between this function and
// Vertical: LowerRight gives Right and Bottom. The left anchors fall to the default.
TextHorizontal Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return TextHorizontal::Center;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return TextHorizontal::Right;
        default: return TextHorizontal::Left;
    }
}

TextVertical Vertical(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return TextVertical::Middle;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return TextVertical::Bottom;
        default: return TextVertical::Top;
    }
}

// Turning in screen pixels: the layout has no rotation, so a turned object (a prize wheel) and
// everything inside it are turned at drawing time about the object's pivot. Hit tests stay upright.
struct Turn {
    // While `identity` is true the numbers are ignored, so whatever sets them must also clear it.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
    bool identity = true;
    Vector2 Apply(Vector2 p) const { return identity ? p : Vector2{a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // This turn after turning by `degrees` about `pivot`.
    Turn About(Vector2 pivot, float degrees) const {
        float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        // Turns about the pivot by moving it back to where it was. For 90 degrees about (10, 0),
        // tx is 10 and ty is -10, and the point (12, 0) lands on (10, 2): counterclockwise, with y
        // upwards.
        Turn local{cs, -sn, sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y, false};
        if (identity) return local;
        // The inner turn is applied first and this one after it, because the pivot is given in the
        // layout's unturned pixels. The other order would swing a child about the wrong point.
        return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c, c * local.b + d * local.d,
                a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty, false};
    }
};

class Painter {
public:
    Painter(RenderDevice& device, DeviceProgram* program, int width, int height, std::vector<std::shared_ptr<void>>& used)
        : keepAlive_(used) {
        // Scales 0..width to 0..2 and moves that to -1..1: on a screen 800 wide, x = 200 becomes
        // -0.5. Neither size may be zero.
        Matrix4 m;  // screen pixels, origin bottom-left, to clip space
        m.at(0, 0) = 2.0f / static_cast<float>(width);
        m.at(1, 1) = 2.0f / static_cast<float>(height);
        m.at(0, 3) = -1;
        m.at(1, 3) = -1;
        batch_.Begin(device, program, {ShaderValue::OfMatrix(kMatrixUniform, m)});
    }
    ~Painter() { batch_.End(); }

    void Visit(GameObject& o, Color tint, bool greyed, const std::optional<Rect>& clip, Turn turn = {}) {
        // Leaves out everything inside the object as well, since the children are reached only
        // from here.
        if (!o.activeSelf() || o.destroyPending()) return;
        // The clip and turn members describe one object at a time. Its graphics are drawn before
        // the walk goes on to the children, which overwrite both; that order also puts children
        // over their parent.
        clip_ = clip;
        if (auto* s = o.GetComponent<Selectable>(); s && s->enabled()) {
            SelectionState state = s->currentState();
            // Tints multiply down the tree: a disabled control inside a disabled one has an alpha
            // of 0.6 * 0.6 = 0.36. Greying is only a flag, so it is applied once however deep the
            // nesting.
            tint = Multiply(tint, StateTint(state));
            greyed = greyed || state == SelectionState::Disabled;
        }
        if (auto* rt = o.GetComponent<RectTransform>(); rt || o.GetComponent<Canvas>()) {
            // Changes this call's own copy, which the children receive, so siblings are not turned
            // with it.
            if (float degrees = o.transform().localRotation(); rt && degrees != 0) turn = turn.About(rt->space().origin, degrees);
            turn_ = turn;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->enabled() || g->destroyPending() || !rt) continue;
                Color c = Multiply(g->color, tint);
                if (greyed) c = Greyed(c);
                if (auto* image = dynamic_cast<Image*>(g)) DrawImage(*image, *rt, c);
                else if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, *rt, c);
            }
        }
        // The object's own graphics were drawn with the clip it was given; a mask on it limits
        // only what lies inside.
        std::optional<Rect> inner = RectMask2D::ClipForChildren(o, clip);
        // No value means no limit, so only a clip that exists and is empty ends the walk.
        if (inner && (inner->width <= 0 || inner->height <= 0)) return;  // nothing below shows
        for (Transform* child : o.transform().children()) Visit(child->gameObject(), tint, greyed, inner, turn);
    }

    int drawn() const { return drawn_; }

private:
    // False when the quad lies wholly outside the clip. Clipping cuts the texture coordinates in
    // the same proportion, so a picture half outside its mask shows its inner half, unsquashed.
    bool Quad(const Texture& texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
        if (clip_) {
            auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
                float length = a1 - a0;
                // A side without length cannot be divided by, so it is judged by its position
                // alone.
                if (length <= 0) return a0 >= lo && a0 <= hi;
                float from = std::max(a0, lo), to = std::min(a1, hi);
                if (to <= from) return false;
                // The shares of the side where the visible part begins and ends. A quad from 100
                // to 300 under a clip from 150 to 250 gives 0.25 and 0.75, so u from 0 to 1
                // becomes 0.25 to 0.75. Flipped coordinates work too, with d negative.
                float s0 = (from - a0) / length, s1 = (to - a0) / length, d = t1 - t0;
                // t1 goes first because both lines need the old t0.
                t1 = t0 + d * s1;
                t0 = t0 + d * s0;
                a0 = from;
                a1 = to;
                return true;
            };
            if (!cut(x0, x1, u0, u1, clip_->x, clip_->max().x) || !cut(y0, y1, v0, v1, clip_->y, clip_->max().y))
                return false;
        }
        Vertex q[4];
        const float corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (int i = 0; i < 4; ++i) {
            // Turned only after the cut, as the clip is upright and in layout pixels; the cut
            // edges turn along with the picture.
            Vector2 p = turn_.Apply({corners[i][0], corners[i][1]});
            q[i].x = p.x, q[i].y = p.y, q[i].z = 0;
            q[i].u = corners[i][2], q[i].v = corners[i][3];
            PremultipliedBytes(c, q[i]);
        }
        batch_.Add(texture, q);
        return true;
    }

    void DrawImage(const Image& image, const RectTransform& rt, Color c) {
        Rect r = rt.ScreenRect();
        // An image that names no picture is a plain rectangle of its colour. One whose picture
        // cannot be loaded draws nothing instead.
        if (image.sprite.empty()) {
            if (Quad(*Texture::White(), r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, c)) ++drawn_;
            return;
        }
        auto sprite = SpriteAt(image.sprite);
        if (!sprite || !sprite->texture()) return;
        float u0, v0, u1, v1;
        sprite->TexCoords(u0, v0, u1, v1);
        if (!Quad(*sprite->texture(), r.x, r.y, r.x + r.width, r.y + r.height, u0, v0, u1, v1, c)) return;
        // A sprite 256 pixels wide shown 64 wide asks for 4 of its pixels per screen pixel. The
        // whole width counts, even when the clip hides part of it.
        if (r.width > 0) sprite->texture()->DrawnAt(sprite->rect().width / r.width);
        // The cache holds the sprite only weakly and the local pointer ends with this call, so
        // without this entry the texture could be gone before the batch is drawn.
        keepAlive_.push_back(sprite);
        ++drawn_;
    }

    void DrawText(const Text& text, const RectTransform& rt, Color c) {
        if (text.text.empty()) return;
        auto font = Font::Default();
        if (!font) return;
        // Glyphs are made at their size on screen: font size 20 at a scale of 1.5 takes the atlas
        // for 30 pixels.
        float pixelSize = static_cast<float>(text.fontSize) * rt.space().scale.y;
        if (pixelSize <= 0) return;
        const std::vector<uint32_t> codes = DecodeUtf8(text.text);
        const GlyphAtlas& atlas = font->AtlasFor(pixelSize, Font::SetFor(codes));
        if (!atlas.texture) return;
        Rect r = rt.ScreenRect();
        auto glyphs = LayOutText(*font, atlas, codes, {r.x, r.y, r.width, r.height}, pixelSize,
                                 Horizontal(text.alignment), Vertical(text.alignment));
        bool shown = false;
        // The |= calls Quad for each glyph; a short-circuiting || would stop drawing after the
        // first one that shows.
        for (const PlacedGlyph& g : glyphs) shown |= Quad(*atlas.texture, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c);
        if (!shown) return;
        // The atlas is only a reference, so it is the font that gets held. The text counts as one
        // drawn item, however many glyphs it has.
        keepAlive_.push_back(font);
        ++drawn_;
    }

    QuadBatch batch_;
    std::optional<Rect> clip_;  // of the object being drawn, before its turn
    Turn turn_;                 // of the object being drawn
    int drawn_ = 0;
    std::vector<std::shared_ptr<void>>& keepAlive_;  // what the batch points at until it is drawn
};

bool IsRootCanvas(const Canvas& c) {
    // The search begins at the parent, so a canvas does not find itself. A nested canvas is
    // reached through the one above it and would be drawn twice if it were listed too.
    Transform* parent = c.transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

}  // namespace

int UiPainter::DrawWorld(World& world, RenderDevice& device, int width, int height,
                         std::vector<std::shared_ptr<void>>* shown) {
    std::vector<std::shared_ptr<void>> used;
    // Cleared before the early returns, so a call that draws nothing leaves no objects from the
    // last one.
    if (shown) shown->clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && IsRootCanvas(*c)) canvases.push_back(c);
    if (canvases.empty()) return 0;
    // Later canvases cover earlier ones. Stable, so those of equal order keep the sequence they
    // were found in.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    DeviceProgram* program = BuiltinShaders::Sprite()->Program(device);
    if (!program) return 0;
    int drawn = 0;
    {
        // The Painter writes to `used` by reference and ends its batch when this block closes, so
        // the list may be moved out only after that.
        Painter painter(device, program, width, height, used);
        for (Canvas* c : canvases) painter.Visit(c->gameObject(), {1, 1, 1, 1}, false, std::nullopt);
        drawn = painter.drawn();
    }
    if (shown) *shown = std::move(used);
    return drawn;
}

}  // namespace engine
