/*
 * Turns anchors, pivot and sizeDelta into a screen space by asking each parent for its own, and
 * writes the resulting pivot into the Transform. WorkOutSpace and SyncRect share ReferencePoint
 * and CurrentAnchoredPosition, so both place the pivot alike. The synced fields remember the last
 * write and show whether code has since moved the Transform or set anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// World positions come back through the parents' transforms with rounding.
bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
}  // namespace

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

// The parent's rect transform or canvas, looked up once for each use.
RectTransform::UiParent RectTransform::FindUiParent() const {
    UiParent up;
    if (Transform* parent = transform().parent()) {
        GameObject& p = parent->gameObject();
        if (!(up.rect = p.GetComponent<RectTransform>())) up.canvas = p.GetComponent<Canvas>();
    }
    return up;
}

const RectTransform::Links& RectTransform::LinksNow() const {
    const uint64_t changes = ComponentIndex::Changes();
    const Transform* parent = transform().parent();
    if (links_.changes != changes || links_.parent != parent) links_ = {changes, parent, GetComponent<Canvas>(), FindUiParent()};
    return links_;
}

UiSpace RectTransform::ParentSpace(const UiParent& up) const {
    if (up.rect) return up.rect->space();
    if (up.canvas) return up.canvas->space();
    return UiSpace::FullScreen();
}

// For anchors 0 and 1 with pivot 0.5, in a parent rect starting at -200 and 400 wide, this is 0,
// the parent's middle.
Vector2 RectTransform::ReferencePoint(const UiSpace& parent) const {
    Vector2 anchorAtPivot{Mathf::Lerp(anchorMin.x, anchorMax.x, pivot.x), Mathf::Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return parent.rect.min() + Mul(anchorAtPivot, parent.rect.size());
}

Vector2 RectTransform::Placed(const UiParent& up) const {
    return (up.any() ? transform().localPosition() : transform().position()).xy();
}

// After a layout pass the Transform holds the pivot; if code has moved it since (and has not set
// anchoredPosition), that move wins.
Vector2 RectTransform::CurrentAnchoredPosition(Vector2 reference, const UiParent& up) const {
    // Before the first sync, or once anchoredPosition was set, the field wins even if the
    // Transform moved as well.
    if (!synced_ || anchoredPosition != syncedAnchoredPosition_) return anchoredPosition;
    Vector2 placed = Placed(up);
    // With the reference at 5, a Transform moved from 10 to 30 gives an anchoredPosition of 25.
    return Near(placed, syncedPlaced_) ? anchoredPosition : placed - reference;
}

// Opening and closing each add one, so every opening has a new number and spaces kept from an
// earlier one never match. A nested cache makes the number even, which pauses caching until it
// closes.
RectTransform::SpaceCache::SpaceCache() { ++cacheGeneration_; }
RectTransform::SpaceCache::~SpaceCache() { ++cacheGeneration_; }

UiSpace RectTransform::space() const {
    const bool caching = cacheGeneration_ % 2 == 1;
    if (caching && cachedGeneration_ == cacheGeneration_) return cachedSpace_;
    UiSpace out = WorkOutSpace();
    if (caching) {
        cachedGeneration_ = cacheGeneration_;
        cachedSpace_ = out;
    }
    return out;
}

UiSpace RectTransform::WorkOutSpace() const {
    const Links& links = LinksNow();
    if (links.own) return links.own->space();
    const UiParent up = links.up;
    UiSpace parent = ParentSpace(up);
    // Anchors 0.25 and 0.75 in a parent 400 wide with a sizeDelta of -20 give a width of 180; with
    // pivot 0.5 the rect then starts at -90.
    Vector2 size = Mul(anchorMax - anchorMin, parent.rect.size()) + sizeDelta;
    Vector2 reference = ReferencePoint(parent);
    Vector2 pivotInParent = reference + CurrentAnchoredPosition(reference, up);
    Vector3 s = transform().localScale();
    UiSpace out;
    out.origin = parent.ToScreen(pivotInParent);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

Rect RectTransform::rect() const { return space().rect; }
Rect RectTransform::ScreenRect() const { return space().ScreenRect(); }

void RectTransform::Sync() {
    if (auto* c = GetComponent<Canvas>()) return c->Sync();
    SyncRect();
}

void RectTransform::SyncRect() {
    const UiParent up = LinksNow().up;
    UiSpace parent = ParentSpace(up);
    Vector2 reference = ReferencePoint(parent);
    anchoredPosition = CurrentAnchoredPosition(reference, up);
    Vector2 placed = reference + anchoredPosition;
    Transform& t = transform();
    if (up.any()) {
        Vector3 local = t.localPosition();
        // Depth is kept, and an unchanged position is not written again.
        if (local.x != placed.x || local.y != placed.y) t.SetLocalPosition({placed.x, placed.y, local.z});
    } else {
        Vector3 world = t.position();
        if (world.x != placed.x || world.y != placed.y) t.SetPosition({placed.x, placed.y, world.z});
    }
    synced_ = true;
    syncedAnchoredPosition_ = anchoredPosition;
    // Read back rather than copied from placed, so rounding in the Transform is not taken for a
    // move next time.
    syncedPlaced_ = Placed(up);
}

}  // namespace engine
