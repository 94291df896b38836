#include "platform/ui/EventSystem.h"

#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
        if (!h || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Write(std::string("Error in ") + what + " on '" + target.name() + "': " + e.what());
        }
    }
}

GameObject* Topmost(Vector2 p) {
    auto hits = UI::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) { return UI::RaycastAll(screenPoint); }

void EventSystem::PollInput() {
    if (World* world = World::current()) UI::LayOut(*world);
    auto events = InputState::Get().pointerEvents();
    for (const PointerEvent& e : events) Route(e);
}

void EventSystem::AfterUpdate() {
    if (World* world = World::current()) UI::LayOut(*world);
}

void EventSystem::Route(const PointerEvent& e) {
    switch (e.type) {
        case PointerEventType::Down: {
            GameObject* hit = Topmost(e.position);
            GameObject* target = HandlerUpward<PointerDownHandler>(hit);
            if (!target) target = HandlerUpward<PointerClickHandler>(hit);
            Pointer& p = pointers_[e.pointerId];
            p = Pointer{target ? target->ref() : Ref<GameObject>{}, e.position, e.position};
            if (!target) return;
            PointerEventData data{e.pointerId, e.position, e.position, target, hit};
            Send<PointerDownHandler>(*target, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            return;
        }
        case PointerEventType::Move: {
            auto it = pointers_.find(e.pointerId);
            if (it != pointers_.end()) it->second.position = e.position;
            return;
        }
        case PointerEventType::Up:
        case PointerEventType::Cancel: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) return;
            Pointer p = it->second;
            pointers_.erase(it);
            GameObject* target = p.pressed.get();
            if (!target || target->destroyPending()) return;
            GameObject* hit = Topmost(e.position);
            PointerEventData data{e.pointerId, e.position, p.pressPosition, target, hit};
            Send<PointerUpHandler>(*target, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            // The up may have changed the UI; the click goes by what is under the pointer now.
            if (e.type == PointerEventType::Up && p.pressed.get() && HandlerUpward<PointerClickHandler>(Topmost(e.position)) == target)
                Send<PointerClickHandler>(*target, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            return;
        }
    }
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    Vector2 position;
    if (auto it = pointers_.find(pointerId); it != pointers_.end())
        position = it->second.position;
    else if (pointerId == kMousePointerId)
        position = InputState::Get().mousePosition();
    else
        return false;
    return !UI::RaycastAll(position).empty();
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

}  // namespace engine
