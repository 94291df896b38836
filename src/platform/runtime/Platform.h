#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Renderer;
class World;

struct PlatformSettings {
    std::string organisation = "BoneRally";  // the per-user data folder's names
    std::string application = "BoneRally";
    std::filesystem::path dataFolder;        // empty: the per-user data folder
    bool headless = false;                   // no window, no sound card, frames of a fixed length
    bool drawHeadless = false;               // headless, but drawing offscreen (a picture is wanted)
    int width = 1280, height = 720;          // pixels of the window, or of the headless screen
    std::string inputScript;                 // the text of an input script that plays instead of the devices
    bool uncapped = false;                   // a window with no vsync and no frame-rate cap, so a
                                             // frame's real cost can be timed from outside
};

// The engine opened for one run of a program: the data folder, the window (or the null drawing
// device), the sound device, the input (the window's devices, a script, or none), and the world
// with its systems. Opening it starts the services afresh (ResetServices) in that data folder;
// closing it leaves preferences in memory again.
class Platform {
public:
    // Throws GraphicsError when no window can be made, InputScriptError for a bad script.
    explicit Platform(const PlatformSettings& settings);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    World& world();
    Renderer& renderer();
    const std::filesystem::path& dataFolder() const;

    // One frame as the program runs it: in a window the waiting events first and a frame as long
    // as the real time since the last one; headless a frame of FixedFrameTime(). False once the
    // run should stop: the window was closed, quit was asked, or the input script failed.
    bool Frame();
    // One frame of `dt` seconds (tests and headless runs).
    bool Frame(float dt);
    // The app went to the background or the window lost focus (true), or came back (false): game
    // time stops and every component hears of it.
    void Pause(bool paused);
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr);
    // A script step that failed, or empty.
    std::string error() const;
    // Seconds into the run of the input script's last step; 0 without a script.
    double scriptLength() const;
    // The frame length of headless runs: the target frame rate, 60 by default.
    static float FixedFrameTime();

private:
    // In a window, waits until the frame's turn at the target frame rate (vsync may already have).
    void KeepFrameRate();
    struct Parts;
    std::unique_ptr<Parts> parts_;
    float pausedTimeScale_ = 1;
};

}  // namespace engine
