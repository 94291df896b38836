#pragma once
// Private to the runtime: what an open platform is made of, shared by its common part
// (Platform.cpp) and its frame loop, one file per target (PlatformLoopDesktop.cpp, PlatformLoopWeb.cpp).
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/runtime/Platform.h"
#include "platform/services/Application.h"
#include "platform/services/FrameClock.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/EventSystem.h"

namespace engine {

struct Platform::Parts {
    std::filesystem::path data;
    std::unique_ptr<Window> window;
    std::unique_ptr<NullDevice> nullDevice;
    JsonLinesUsageSink usageSink;
    RecordingLinkOpener headlessLinks;  // a run without a window opens no browser: it only records
    AudioDevice audio;
    std::unique_ptr<InputBackend> inputBackend;
    SdlInput* sdlInput = nullptr;  // the window's devices, when they are the input
    World world;
    InputSystem input;
    EventSystem ui;
    PhysicsWorld physics;
    AudioSystem audioClock;
    std::unique_ptr<Renderer> renderer;
    FrameClock clock;
    bool clockStarted = false;
    bool uncapped = false;
    bool fixedFrames = false;  // a window's frames of the fixed length, as headless
    std::chrono::steady_clock::time_point nextFrame;  // when the next frame is due, when capped

    Parts(const PlatformSettings& settings, std::filesystem::path folder);
};

// After a frame in a window: waits until the next frame's turn at the target frame rate, where
// nothing else paces the frames.
void KeepFrameRate(Platform::Parts& parts);

}  // namespace engine
