#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Renderer;
class World;
}  // namespace engine

// One run of the game: the world and its systems, the build's scenes, the data folder, and the
// input (the window's, or a script's). Tests of whole levels use it the way the program does.
class Game {
public:
    // Throws engine::ContentError for bad content, std::runtime_error for other set-up failures.
    explicit Game(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world();
    engine::Renderer& renderer();
    // One frame of fixed length; false once the run should stop (quit, or a script error).
    bool Frame(float dt);
    // Window events go to the input; false when the window was closed.
    bool PumpWindowEvents();
    // The app went to the background or the window lost focus (true), or came back (false).
    void Pause(bool paused);
    bool Screenshot(const std::filesystem::path& file);
    // A script step that failed, or empty.
    std::string error() const;
    // Seconds into the run of the input script's last step; 0 without a script.
    double scriptLength() const;
    // The frame length of headless runs: the target frame rate, 60 by default.
    static float FixedFrameTime();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    float pausedTimeScale_ = 1;
};

// Points the loaders at the game's content and makes every component type known (once).
void PrepareGameContent();

// The program's main loop; returns the exit code.
int RunGame(const Options& options);
