#include "platform/ui/UI.h"

#include <algorithm>

#include "platform/core/ComponentIndex.h"
#include "platform/core/LiveChanges.h"
#include "platform/core/World.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

bool IsRootCanvas(const Canvas& c) {
    Transform* parent = c.transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

bool CatchesPointer(const GameObject& o, Vector2 p) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget && !g->destroyPending()) return rt->ScreenRect().Contains(p);
    return false;
}

// Visits in drawing order: parent before children, earlier siblings first. Under a mask only the
// part inside the mask's rect is hit.
void CollectInDrawOrder(GameObject& o, Vector2 p, const std::optional<Rect>& clip, std::vector<GameObject*>& out) {
    if (!o.activeSelf() || o.destroyPending()) return;
    if ((!clip || clip->Contains(p)) && CatchesPointer(o, p)) out.push_back(&o);
    std::optional<Rect> inner = RectMask2D::ClipForChildren(o, clip);
    if (inner && !inner->Contains(p)) return;  // nothing below can be hit
    for (Transform* child : o.transform().children()) CollectInDrawOrder(child->gameObject(), p, inner, out);
}

}  // namespace

std::vector<GameObject*> UI::RaycastAll(Vector2 screenPoint) {
    std::vector<GameObject*> hits;
    World* world = World::current();
    if (!world) return hits;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world->FindObjectsOfType<Canvas>())
        if (c->enabled() && IsRootCanvas(*c)) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) CollectInDrawOrder(c->gameObject(), screenPoint, std::nullopt, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

namespace {

// Its centre is on the screen and inside every mask above it: a finger can reach it.
bool Reachable(const GameObject& o) {
    Vector2 centre = o.GetComponent<RectTransform>()->ScreenCentre();
    if (!UiSpace::FullScreen().ScreenRect().Contains(centre)) return false;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        auto clip = RectMask2D::ClipForChildren(t->gameObject(), std::nullopt);
        if (clip && !clip->Contains(centre)) return false;
    }
    return true;
}

}  // namespace

GameObject* UI::FindActive(const std::string& name) {
    World* world = World::current();
    if (!world) return nullptr;
    GameObject* first = nullptr;
    for (const auto& o : world->objects()) {
        if (o->name() != name || o->destroyPending() || !o->activeInHierarchy() || !o->GetComponent<RectTransform>()) continue;
        if (Reachable(*o)) return o.get();
        if (!first) first = o.get();
    }
    return first;
}

std::optional<Vector2> UI::ScreenCentreOf(const std::string& name) {
    GameObject* o = FindActive(name);
    if (!o) return std::nullopt;
    return o->GetComponent<RectTransform>()->ScreenCentre();
}

namespace {
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}
}  // namespace

namespace {
// Which fitters, rows, canvases and rects a layout pass works on, kept while no component came or
// went and nothing was activated, moved to another parent, enabled or marked for destruction: a
// level's frame then visits its few shown controls, not the hidden panels' many.
struct LiveUi {
    LiveStamp stamp;
    std::vector<AspectRatioFitter*> fitters;  // parents before children
    std::vector<HorizontalLayoutGroup*> rows;
    std::vector<Canvas*> canvases;
    std::vector<RectTransform*> rects;  // those not on a canvas's own object (the canvas syncs it)
};

const LiveUi& LiveUiOf(World& world) {
    static LiveUi ui;
    if (ui.stamp == LiveStamp::Of(&world)) return ui;
    ui.stamp = LiveStamp::Of(&world);
    std::vector<std::pair<int, AspectRatioFitter*>> fitters;
    for (AspectRatioFitter* fitter : world.ComponentsOfType<AspectRatioFitter>())
        if (!fitter->destroyPending() && fitter->isActiveAndEnabled()) fitters.emplace_back(Depth(fitter->transform()), fitter);
    std::stable_sort(fitters.begin(), fitters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ui.fitters.clear();
    for (auto& [depth, fitter] : fitters) ui.fitters.push_back(fitter);
    ui.rows.clear();
    for (HorizontalLayoutGroup* row : world.ComponentsOfType<HorizontalLayoutGroup>())
        if (!row->destroyPending() && row->isActiveAndEnabled()) ui.rows.push_back(row);
    ui.canvases.clear();
    for (Canvas* canvas : world.ComponentsOfType<Canvas>())
        if (!canvas->destroyPending() && canvas->gameObject().activeInHierarchy()) ui.canvases.push_back(canvas);
    ui.rects.clear();
    for (RectTransform* rt : world.ComponentsOfType<RectTransform>())
        if (!rt->destroyPending() && rt->gameObject().activeInHierarchy() && !rt->onCanvasObject()) ui.rects.push_back(rt);
    return ui;
}
}  // namespace

// Fitters first, parents before children (a fitter sizes from its parent's rect), then rows; then
// one pass over the canvases and one over the rects, in any order, since a rect is computed from
// its parents' settings, not from their transforms. Laying out adds, removes, activates and moves
// nothing between parents, so the lists stay put while they are walked.
void UI::LayOut(World& world) {
    const LiveUi& ui = LiveUiOf(world);
    for (AspectRatioFitter* fitter : ui.fitters) fitter->Apply();
    for (HorizontalLayoutGroup* row : ui.rows) row->Apply();
    for (Canvas* canvas : ui.canvases) canvas->Sync();
    RectTransform::SpaceCache once;
    for (RectTransform* rt : ui.rects) rt->SyncRect();
}

}  // namespace engine
