#pragma once
#include <filesystem>
#include <functional>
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
    bool fixedFrames = false;                // a window's frames each of the fixed frame time, and
                                             // silent sound on the game's clock, as headless ones, so
                                             // that a run repeats exactly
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

    // The program's frames: `frame` once a frame until it answers false, then `end` once, whose
    // answer is the program's exit code. On the desktop this returns that code when the run is
    // over. In a browser the page's animation frames call `frame`: this returns 0 at once, and
    // after `end` the page keeps its last frame and hears the code.
    static int Run(std::function<bool()> frame, std::function<int()> end);

    // One frame as the program runs it: in a window the waiting events first and a frame as long
    // as the real time since the last one (or of FixedFrameTime() for fixed frames); headless a
    // frame of FixedFrameTime(). False once the run should stop: the window was closed, quit was
    // asked, or the input script failed.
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

    struct Parts;  // what it is made of, for the runtime's own files only

private:
    std::unique_ptr<Parts> parts_;
    float pausedTimeScale_ = 1;
};

}  // namespace engine
