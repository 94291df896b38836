#include "platform/ui/RectTransform.h"

#include <cmath>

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

bool RectTransform::HasUiParent() const {
    Transform* parent = transform().parent();
    return parent && (parent->gameObject().GetComponent<RectTransform>() || parent->gameObject().GetComponent<Canvas>());
}

UiSpace RectTransform::ParentSpace() const {
    if (Transform* parent = transform().parent()) {
        GameObject& p = parent->gameObject();
        if (auto* rt = p.GetComponent<RectTransform>()) return rt->space();
        if (auto* c = p.GetComponent<Canvas>()) return c->space();
    }
    return UiSpace::FullScreen();
}

Vector2 RectTransform::ReferencePoint(const UiSpace& parent) const {
    Vector2 anchorAtPivot{Mathf::Lerp(anchorMin.x, anchorMax.x, pivot.x), Mathf::Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return parent.rect.min() + Mul(anchorAtPivot, parent.rect.size());
}

Vector2 RectTransform::Placed() const {
    return (HasUiParent() ? transform().localPosition() : transform().position()).xy();
}

// After a layout pass the Transform holds the pivot; if code has moved it since (and has not set
// anchoredPosition), that move wins.
Vector2 RectTransform::CurrentAnchoredPosition(Vector2 reference) const {
    if (!synced_ || anchoredPosition != syncedAnchoredPosition_) return anchoredPosition;
    Vector2 placed = Placed();
    return Near(placed, syncedPlaced_) ? anchoredPosition : placed - reference;
}

UiSpace RectTransform::space() const {
    if (auto* c = GetComponent<Canvas>()) return c->space();
    UiSpace parent = ParentSpace();
    Vector2 size = Mul(anchorMax - anchorMin, parent.rect.size()) + sizeDelta;
    Vector2 reference = ReferencePoint(parent);
    Vector2 pivotInParent = reference + CurrentAnchoredPosition(reference);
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
    UiSpace parent = ParentSpace();
    Vector2 reference = ReferencePoint(parent);
    anchoredPosition = CurrentAnchoredPosition(reference);
    Vector2 placed = reference + anchoredPosition;
    Transform& t = transform();
    if (HasUiParent()) {
        Vector3 local = t.localPosition();
        if (local.x != placed.x || local.y != placed.y) t.SetLocalPosition({placed.x, placed.y, local.z});
    } else {
        Vector3 world = t.position();
        if (world.x != placed.x || world.y != placed.y) t.SetPosition({placed.x, placed.y, world.z});
    }
    synced_ = true;
    syncedAnchoredPosition_ = anchoredPosition;
    syncedPlaced_ = Placed();
}

}  // namespace engine
