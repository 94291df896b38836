#include "level/Baloon.h"

#include "level/BoneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"

using namespace engine;

void Baloon::Awake() {
    if (auto* manager = world().FindObjectOfType<BoneManager>()) boneManager = manager->ref<BoneManager>();
    if (baloonSprites.size() < 6) Log::Write("Baloon on '" + gameObject().name() + "' has fewer than six balloon pictures");
    for (auto& balloon : baloons) {
        if (!balloon) continue;
        int picture = Random::Range(0, 6);
        if (auto* image = balloon->GetComponent<Image>(); image && !baloonSprites.empty())
            image->sprite = baloonSprites[static_cast<size_t>(picture) % baloonSprites.size()];
        float lift = Random::Range(4.0f, 6.0f);
        if (auto* force = balloon->GetComponent<ConstantForce2D>()) force->force = {0, lift};
        auto* body = balloon->GetComponent<Rigidbody2D>();
        float turn = Random::Range(200.0f, 400.0f);
        float spin = Random::Range(1, 10) > 4 ? turn : -turn;  // five chances in nine of turning counter-clockwise
        Vector2 push{static_cast<float>(Random::Range(-6, 6)), static_cast<float>(Random::Range(30, 40))};
        float gravityScale = Random::Range(-2.0f, -0.75f);  // gravity lifts it
        if (!body) continue;
        body->AddTorque(spin * 2.5f, ForceMode2D::Impulse);
        body->AddForce(push, ForceMode2D::Impulse);
        body->SetGravityScale(gravityScale);
    }
}

void Baloon::Update() {
    auto* events = world().GetSystem<EventSystem>();
    if (!events) return;
    // Every finger that holds no control pops what it touches, so the other hand pops balloons
    // while one holds the gas, and balloons rising over a held pedal stay. A finger lifted in this
    // frame no longer says what it held, so it pops nothing.
    if (Input::touchCount() > 0) {
        for (const Touch& finger : Input::touches())
            if (finger.phase != TouchPhase::Ended && !events->pressedObject(finger.fingerId)) PopAt(finger.position);
        return;
    }
    // On a computer, the mouse.
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0) && !events->pressedObject(kMousePointerId))
        PopAt(Input::mousePosition());
}

void Baloon::PopAt(Vector2 screenPoint) {
    for (GameObject* hit : UI::RaycastAll(screenPoint)) {
        if (!hit->CompareTag("Baloon") || hit->destroyPending()) continue;
        if (boneManager) boneManager->BaloonPopped();
        world().Destroy(*hit);
    }
}
