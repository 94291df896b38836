#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/TempDir.h"

// SDL's offscreen driver gives a real GL ES context through EGL without a display; the runtime
// folder keeps SDL from complaining about a missing one.
inline void UseOffscreenVideo() {
    static const test_support::TempDir runtime("render");  // removed when the test program ends
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Pixels compared with a little slack for filtering and 8-bit rounding.
inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A world with a camera drawn into a small offscreen picture by the GL back end.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160, kHeight = 120;
    static constexpr engine::Color kSky{0.0f, 0.0f, 1.0f, 1.0f};

    static void SetUpTestSuite() {
        UseOffscreenVideo();
        engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = kWidth;
        settings.height = kHeight;
        window_ = engine::Window::Open(settings).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Screen::SetSize(kWidth, kHeight);
        renderer = std::make_unique<engine::Renderer>(world, window_->device());
        auto& cam = world.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->backgroundColor = kSky;
    }
    void TearDown() override { renderer.reset(); }

    // A square picture of one colour, `units` world units wide.
    static std::shared_ptr<engine::Sprite> Square(engine::Color c, float units = 1, engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto byte = [](float f) { return static_cast<uint8_t>(f * 255.0f + 0.5f); };
        std::vector<uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        return engine::Sprite::Create(engine::Texture::FromPixels(4, 4, px), pivot, 4.0f / units);
    }

    engine::SpriteRenderer& AddSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 at) {
        auto& o = world.CreateGameObject("Sprite");
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = std::move(sprite);
        return r;
    }

    // The colour drawn where a world point lands on the screen.
    engine::Color At(engine::Vector3 world) const {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    std::vector<uint8_t> Frame() const {
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer->ReadPixels(0, 0, kWidth, kHeight, px));
        return px;
    }

    engine::World world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    static inline engine::Window* window_ = nullptr;
};
