#pragma once
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/runtime/Platform.h"

// One run of the game: the platform opened as the options ask, a new game's state, the game's
// content and component types, and the first scene. Tests of whole levels use it the way the
// program does.
class Game {
public:
    // Throws engine::ContentError for bad content, std::invalid_argument for what the options ask
    // that cannot be (an unknown scene, an unreadable input script), engine::GraphicsError when
    // no window can be made.
    explicit Game(const Options& options);

    engine::World& world() { return platform_.world(); }
    engine::Renderer& renderer() { return platform_.renderer(); }
    // One frame as the program runs it; false once the run should stop (quit, window closed, or a
    // script error).
    bool Frame() { return platform_.Frame(); }
    // One frame of fixed length.
    bool Frame(float dt) { return platform_.Frame(dt); }
    // The app went to the background or the window lost focus (true), or came back (false).
    void Pause(bool paused) { platform_.Pause(paused); }
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr) { return platform_.Screenshot(file, error); }
    // A script step that failed, or empty.
    std::string error() const { return platform_.error(); }
    // Seconds into the run of the input script's last step; 0 without a script.
    double scriptLength() const { return platform_.scriptLength(); }
    // The frame length of headless runs: the target frame rate, 60 by default.
    static float FixedFrameTime() { return engine::Platform::FixedFrameTime(); }

private:
    engine::Platform platform_;
};

// The game's content folder in use and every component type known: what a game does before its
// first scene, for tests that build the game's scenes by hand.
void PrepareGameContent();

// The program's run: the game, its frames until it stops or the run's bound, then the picture and
// the report asked for; returns the exit code.
int RunGame(const Options& options);
