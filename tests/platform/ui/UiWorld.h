#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include "../input/QueuedInput.h"  // the input back end the test drives by hand

namespace engine::testing {

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A 1280 x 720 screen with input and UI events, and helpers to build UI on one canvas whose units
// are pixels (so expected rects can be read off directly).
struct UiWorld {
    static constexpr float kFrame = 1.0f / 60.0f;
    World world;
    QueuedInput input;
    InputSystem inputSystem{input};
    EventSystem events;
    GameObject* canvas = nullptr;

    UiWorld() {
        Screen::SetSize(1280, 720);
        world.AddSystem(inputSystem);
        world.AddSystem(events);
        canvas = &MakeCanvas("Canvas", 0);
    }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject& o = world.CreateGameObject(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.scaleMode = CanvasScaleMode::ConstantPixelSize;
        c.sortingOrder = sortingOrder;
        return o;
    }

    // An image of `size` whose bottom-left corner sits at `corner` of its parent's rect
    // (bottom-left anchor and pivot).
    GameObject& Box(const std::string& name, Vector2 corner, Vector2 size, GameObject* parent = nullptr) {
        GameObject& o = world.CreateGameObject(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = corner;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }

    void Frame(std::function<void(InputState&)> change = {}) {
        if (change) input.Next(std::move(change));
        world.Frame(kFrame);
    }
    // A finger that goes down and up inside one frame.
    void Tap(Vector2 p, int64_t finger = 1000) {
        Frame([=](InputState& s) {
            s.FingerDown(finger, p);
            s.FingerUp(finger, p);
        });
    }
};

}  // namespace engine::testing
