#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/render/DrawCall.h"

namespace engine {

class Camera;
class RenderDevice;
class RenderTexture;
class World;

// What the last frame drew.
struct FrameStats {
    int cameras = 0;
    int sprites = 0;
    int passes = 0;           // OnRenderImage calls
    int passesThrough = 0;    // of them, passes that drew nothing (the picture went through)
    int drawCalls = 0;
    int uiElements = 0;
    int batches = 0;       // batched emitters with something to draw (drawn or not)
    int batchedQuads = 0;  // their quads
};

// Draws the world each frame: every enabled camera by depth into the screen's picture, each
// through its screen passes, then the UI over everything; then shows the picture. The picture of
// the last frame is kept for screenshots and tests.
class Renderer : public WorldSystem {
public:
    // Joins the world's frame loop and makes the device current.
    Renderer(World& world, RenderDevice& device);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void PollInput() override;  // keeps Screen in step with the window before the frame's logic
    void Draw() override;

    // A PNG of the last frame. False (and one log line) when nothing was drawn or the device
    // keeps no pictures.
    bool Screenshot(const std::filesystem::path& file);
    // Pixels of the last frame, x and y from the bottom-left, bottom row first; false when the
    // device keeps no pictures.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const;
    // One pixel of the last frame (0..1 per channel); clear black when unavailable.
    Color ReadPixel(int x, int y) const;

    RenderDevice& device() { return device_; }
    const FrameStats& stats() const { return stats_; }
    uint64_t framesDrawn() const { return frames_; }

private:
    void KeepScreenInStep();
    void DrawCamera(Camera& camera);
    void DrawSprites(Camera& camera, RenderTexture& target);
    void DrawUi();
    void Present();

    World& world_;
    RenderDevice& device_;
    std::unique_ptr<RenderTexture> frame_;  // the screen's picture
    std::unique_ptr<RenderTexture> ping_, pong_;
    FrameStats stats_;
    uint64_t frames_ = 0;
    std::vector<Vertex> batchCorners_;  // reused by every batched emitter of a frame
    // The UI's pictures and fonts of the last frame: held, they count as in use when unused
    // resources are released (UI images name their pictures by path and hold none themselves).
    std::vector<std::shared_ptr<void>> uiShown_;
};

}  // namespace engine
