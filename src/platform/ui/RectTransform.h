#pragma once
#include <cstdint>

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
    // The same for a rect known to share its object with no canvas (the layout pass knows its
    // canvases), without looking for one.
    void SyncRect();
    void OnEnable() override { Sync(); }
    // A canvas on the same object drives this rect (the layout syncs the canvas instead).
    bool onCanvasObject() const { return LinksNow().own != nullptr; }

    // While one is open (the layout pass's syncing), each rect's space is worked out once and
    // kept: syncing puts a rect where its space already says, so no space changes meanwhile, and
    // a deep tree costs one step per rect instead of a walk to the root for each.
    class SpaceCache {
    public:
        SpaceCache();
        ~SpaceCache();
        SpaceCache(const SpaceCache&) = delete;
        SpaceCache& operator=(const SpaceCache&) = delete;
    };

private:
    // What the rect sits in: the parent's rect transform, else the parent's canvas, else neither
    // (the whole screen).
    struct UiParent {
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        bool any() const { return rect || canvas; }
    };
    UiParent FindUiParent() const;
    // The canvas on the rect's own object and what it sits in, looked up again only when the
    // parent or any world's components have changed: the layout asks twice a frame for every rect.
    struct Links {
        uint64_t changes = 0;
        const Transform* parent = nullptr;
        const Canvas* own = nullptr;
        UiParent up;
    };
    const Links& LinksNow() const;
    UiSpace WorkOutSpace() const;
    UiSpace ParentSpace(const UiParent& up) const;
    Vector2 ReferencePoint(const UiSpace& parent) const;
    Vector2 CurrentAnchoredPosition(Vector2 reference, const UiParent& up) const;

    Vector2 Placed(const UiParent& up) const;  // the Transform's pivot, in the space the layout writes it in

    static inline uint64_t cacheGeneration_ = 0;  // odd while a SpaceCache is open
    mutable uint64_t cachedGeneration_ = 0;
    mutable UiSpace cachedSpace_;
    mutable Links links_;

    // What the last layout pass wrote, to tell which side code has changed since.
    bool synced_ = false;
    Vector2 syncedAnchoredPosition_;
    Vector2 syncedPlaced_;
};

}  // namespace engine
