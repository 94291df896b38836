#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/render/DrawCall.h"
#include "platform/render/PassChain.h"
#include "platform/render/SpriteQuads.h"

namespace engine {

class Camera;
class NullDevice;
class RenderDevice;
class RenderTexture;
class ScreenPass;
class World;

// What the last frame drew.
struct FrameStats {
    int cameras = 0;
    int sprites = 0;
    int passes = 0;           // OnRenderImage calls
    int passesThrough = 0;    // of them, passes that drew nothing (the picture went through)
    int passDraws = 0;        // full-screen draws the passes took (one for all that could be fused)
    int clears = 0;           // pictures cleared (none under a backdrop that hides the whole view)
    int drawCalls = 0;
    int uiElements = 0;
    int batches = 0;       // batched emitters with something to draw (drawn or not)
    int batchedQuads = 0;  // their quads
    bool drawn = false;    // pixels were drawn (false on the null device and in frames not drawn)
};

// Draws the world each frame: every enabled camera by depth into the screen's picture, each
// through its screen passes, then the UI over everything; then shows the picture. The picture of
// the last frame is kept for screenshots and tests.
//
// On a device without pictures (headless runs) a frame keeps the drawing rules and nothing else:
// cameras are counted, their screen passes run (materials built from what their shaders declare),
// emitters are counted; no sprite, ground or UI is looked at. A renderer told to draw only the
// frames a picture is taken of (a headless run that ends with a screenshot) does the same in the
// other frames, and draws the newest frame when a picture of it is asked for.
class Renderer : public WorldSystem {
public:
    // Joins the world's frame loop and makes the device current.
    Renderer(World& world, RenderDevice& device);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void PollInput() override;  // keeps Screen in step with the window before the frame's logic
    void Draw() override;

    // Every frame drawn (the default), or only those a picture is asked of.
    void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    // The next frame is drawn whatever SetDrawEveryFrame says.
    void DrawNextFrame() { drawNext_ = true; }

    // A PNG of the last frame. False (and one log line) when nothing was drawn or the device
    // keeps no pictures.
    // False when no picture is drawn or the file cannot be written: the reason goes to `error`
    // when asked for, and to the log otherwise.
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr);
    // Pixels of the last frame, x and y from the bottom-left, bottom row first; false when the
    // device keeps no pictures.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba);
    // One pixel of the last frame (0..1 per channel); clear black when unavailable.
    Color ReadPixel(int x, int y);

    RenderDevice& device() { return device_; }
    const FrameStats& stats() const { return stats_; }
    uint64_t framesDrawn() const { return frames_; }

private:
    void KeepScreenInStep();
    // Draws the frame; `show`: and shows it in the window, if there is one.
    void DrawPictures(bool show);
    void DrawRules();
    void DrawCamera(Camera& camera);
    void RunPasses(const std::vector<ScreenPass*>& passes, PassChain& chain);
    // Draws the camera's sprites and emitters into the bound target; clears it first (to the
    // camera's colour) unless what is drawn first hides the whole view. With a `veil` (one colour,
    // premultiplied), everything is drawn as that veil laid over it would leave it; true when it
    // was (the veiled programs compiled).
    bool DrawSprites(Camera& camera, RenderTexture& target, bool clear, const Color* veil = nullptr);
    void DrawUi();
    void Present();
    // Draws the newest frame if it was not drawn; false when this device keeps no pictures.
    bool EnsurePicture();

    World& world_;
    RenderDevice& device_;
    std::unique_ptr<RenderTexture> frame_;    // the screen's picture, when it is kept
    std::unique_ptr<RenderTexture> surface_;  // the window itself
    RenderTexture* screen_ = nullptr;         // what this frame draws into: one of the two
    std::unique_ptr<RenderTexture> scene_, stepA_, stepB_;  // a camera's picture and its passes' steps
    std::unique_ptr<RenderTexture> rulesSource_, rulesDestination_;  // what passes get in frames not drawn
    std::unique_ptr<NullDevice> rulesDevice_;                        // and the device they draw on
    PassResources passes_;
    std::vector<uint64_t> overlayCameras_;  // cameras whose passes drew overlays the last time
    FrameStats stats_;
    uint64_t frames_ = 0;
    uint64_t pictureFrame_ = 0;  // the last frame drawn with pictures
    bool pictureInFrame_ = false;  // and it is kept in frame_
    bool drawEveryFrame_ = true;
    bool drawNext_ = false;
    std::vector<Vertex> batchCorners_;  // reused by every batched emitter of a frame
    SpriteQuads quads_;                 // reused by every sprite of a frame
    // The UI's pictures and fonts of the last frame: held, they count as in use when unused
    // resources are released (UI images name their pictures by path and hold none themselves).
    std::vector<std::shared_ptr<void>> uiShown_;
};

}  // namespace engine
