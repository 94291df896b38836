/*
 * Turns the frame's pointer events into handler calls on UI objects. PollInput brings the layout
 * up to date if needed and hands each event to Route, which hit-tests the point and walks up the
 * parents to a component with the wanted handler. A down records an entry per pointer id in
 * pointers_; moves and the up read it back, so later events go to the object chosen at the down
 * and not to whatever lies under the pointer. AfterUpdate lays out again and stamps last_, which
 * the next PollInput compares to skip needless work.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UI.h"

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->destroyPending()) return true;
    return false;
}

// The walk starts at the object itself, so its own handler wins over a parent's. A null start
// gives null, which lets callers pass a missed hit straight in.
template <class Handler>
GameObject* HandlerUpward(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Every live handler on the object hears the event; one that throws is logged like a failing hook.
template <class Handler, class Call>
void Send(GameObject& target, const char* what, Call call) {
    auto components = target.components();  // a handler may add or remove components
    for (const auto& c : components) {
        auto* h = dynamic_cast<Handler*>(c.get());
        // Checked just before each call, so a handler that disables or destroys a later component
        // on this object also silences it.
        if (!h || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Write(std::string("Error in ") + what + " on '" + target.name() + "': " + e.what());
        }
    }
}

Ref<GameObject> RefTo(GameObject* o) { return o ? o->ref() : Ref<GameObject>{}; }

GameObject* Topmost(Vector2 p) {
    auto hits = UI::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) { return UI::RaycastAll(screenPoint); }

EventSystem::LaidOut EventSystem::Now() {
    return {Time::frameCount(), Screen::width(), Screen::height(), ComponentIndex::Changes()};
}

void EventSystem::PollInput() {
    auto events = InputState::Get().pointerEvents();
    // Hit tests go by where the controls are now. The layout after last frame's updates still
    // holds when this frame routes no pointer, no component came or went and the screen kept its
    // size since: laying out again would move nothing (a level's frame then lays out once).
    const LaidOut now = Now();
    // Layout stamped at the end of frame 41 serves frame 42 only; at frame 43 without a new stamp
    // it counts as stale.
    const bool current = last_.frame + 1 == now.frame && last_.width == now.width && last_.height == now.height &&
                         last_.components == now.components;
    if (World* world = World::current(); world && (!events.empty() || !current)) UI::LayOut(*world);
    for (const PointerEvent& e : events) Route(e);
}

void EventSystem::AfterUpdate() {
    if (World* world = World::current()) UI::LayOut(*world);
    // Stamped after the layout, so component changes made during it do not force another one next
    // frame.
    last_ = Now();
}

void EventSystem::Route(const PointerEvent& e) {
    switch (e.type) {
        case PointerEventType::Down: {
            GameObject* hit = Topmost(e.position);
            GameObject* target = HandlerUpward<PointerDownHandler>(hit);
            // An element with only a click handler still becomes the target, so the up can match
            // it. The target is the nearest down handler even when a click handler sits further
            // up; that parent then gets no click, because the release compares it with this
            // target.
            if (!target) target = HandlerUpward<PointerClickHandler>(hit);
            Pointer& p = pointers_[e.pointerId];
            // Stored even with no target, so a drag can begin on a spot where nothing takes the
            // press. A repeated down for the same id starts afresh.
            p = Pointer{RefTo(target), RefTo(HandlerUpward<DragHandler>(hit)), false, e.position, e.position};
            if (!target) return;
            PointerEventData data{e.pointerId, e.position, e.position, target, hit, {}, false};
            Send<PointerDownHandler>(*target, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            return;
        }
        case PointerEventType::Move: {
            auto it = pointers_.find(e.pointerId);
            // Only pointers that are down have an entry, so a hovering mouse sends nothing.
            if (it != pointers_.end()) Move(it->second, e);
            return;
        }
        case PointerEventType::Up:
        case PointerEventType::Cancel: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) return;
            Pointer p = it->second;
            // Removed before any handler runs, so handlers already see this pointer as up; the
            // copy p carries on the work.
            pointers_.erase(it);
            if (GameObject* drag = p.dragTarget.get(); p.dragging && drag && !drag->destroyPending()) {
                PointerEventData data{e.pointerId, e.position, p.pressPosition, p.pressed.get(), Topmost(e.position),
                                      e.position - p.position, true};
                Send<DragHandler>(*drag, "OnEndDrag", [&](DragHandler& h) { h.OnEndDrag(data); });
            }
            // Looked up after OnEndDrag, which may have destroyed the pressed object.
            GameObject* target = p.pressed.get();
            if (!target || target->destroyPending()) return;
            GameObject* hit = Topmost(e.position);
            PointerEventData data{e.pointerId, e.position, p.pressPosition, target, hit, e.position - p.position, p.dragging};
            Send<PointerUpHandler>(*target, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            // The up may have changed the UI; the click goes by what is under the pointer now.
            if (e.type == PointerEventType::Up && p.pressed.get() && HandlerUpward<PointerClickHandler>(Topmost(e.position)) == target)
                Send<PointerClickHandler>(*target, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            return;
        }
    }
}

void EventSystem::Move(Pointer& p, const PointerEvent& e) {
    Vector2 delta = e.position - p.position;
    // Updated even below the threshold, so the first drag's delta holds only the latest step; the
    // whole travel is position minus pressPosition.
    p.position = e.position;
    GameObject* drag = p.dragTarget.get();
    if (!drag || drag->destroyPending()) return;
    bool begins = !p.dragging;
    if (begins) {
        if ((e.position - p.pressPosition).magnitude() < DragThreshold()) return;
        p.dragging = true;
        // The swipe takes the pointer: a button it went down on is let go, and never clicked.
        GameObject* pressed = p.pressed.get();
        // An element that is its own drag target keeps its press and hears its up at the release.
        if (pressed && pressed != drag) {
            p.pressed.reset();
            PointerEventData up{e.pointerId, e.position, p.pressPosition, pressed, Topmost(e.position), delta, true};
            if (!pressed->destroyPending())
                Send<PointerUpHandler>(*pressed, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(up); });
        }
        // The reference is asked first because drag is a plain pointer taken before the up handler
        // ran, and must not be read once the object is gone.
        if (!p.dragTarget.get() || drag->destroyPending()) return;  // the let-go button removed it
    }
    PointerEventData data{e.pointerId, e.position, p.pressPosition, p.pressed.get(), Topmost(e.position), delta, true};
    if (begins) Send<DragHandler>(*drag, "OnBeginDrag", [&](DragHandler& h) { h.OnBeginDrag(data); });
    // The move that begins a drag sends both OnBeginDrag and OnDrag, with the same data.
    Send<DragHandler>(*drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(data); });
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    Vector2 position;
    // A held pointer uses its last routed position. Only the mouse has a position while up, so a
    // lifted finger is over nothing.
    if (auto it = pointers_.find(pointerId); it != pointers_.end())
        position = it->second.position;
    else if (pointerId == kMousePointerId)
        position = InputState::Get().mousePosition();
    else
        return false;
    return !UI::RaycastAll(position).empty();
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.dragging;
}

float EventSystem::DragThreshold() {
    float shorter = static_cast<float>(std::min(Screen::width(), Screen::height()));
    // At 1920x1080 this gives 21.6 pixels; at 480x320, 2% would be 6.4, so the minimum of 8
    // applies. The minimum rules below a shorter side of 400.
    return std::max(8.0f, 0.02f * shorter);
}

// Null also while the pointer is still down, once a drag has taken the press from another element.
GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

}  // namespace engine
