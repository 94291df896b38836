#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiSpace.h"

namespace engine {

class Canvas;

// Where a UI object sits inside its parent's rectangle (the parent's rect transform, the canvas,
// or the whole screen when neither is the direct parent). Sizes and positions are in the
// parent's units; the object's local scale scales it about its pivot. Rotation does not change the
// layout or hit tests; the object and what is inside it are drawn turned about its pivot.
//
// The anchors pick a box inside the parent's rect (0..1 of it); the rect's size is that box's size
// plus sizeDelta, and its pivot sits at anchoredPosition from the point of the box that the pivot
// fractions pick. The object's Transform is kept in step at every layout pass (world position =
// the pivot in screen pixels); moving the Transform from code (a tween) moves anchoredPosition.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    Rect rect() const;  // in its own units, around the pivot
    Rect ScreenRect() const;
    Vector2 ScreenCentre() const { return ScreenRect().center(); }
    UiSpace space() const;
    Canvas* canvas() const;  // nearest upward

    // Brings anchoredPosition and the Transform together (the layout pass calls it every frame).
    void Sync();
    void OnEnable() override { Sync(); }

private:
    UiSpace ParentSpace() const;
    bool HasUiParent() const;
    Vector2 ReferencePoint(const UiSpace& parent) const;
    Vector2 CurrentAnchoredPosition(Vector2 reference) const;

    Vector2 Placed() const;  // the Transform's pivot, in the space the layout writes it in

    // What the last layout pass wrote, to tell which side code has changed since.
    bool synced_ = false;
    Vector2 syncedAnchoredPosition_;
    Vector2 syncedPlaced_;
};

}  // namespace engine
