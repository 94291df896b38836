#pragma once
#include <optional>
#include <string>
#include <vector>

// What the program was asked to do.
struct Options {
    bool headless = false;
    std::string scene;           // empty: the first scene of the build
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string inputScript;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    bool report = false;
    int width = 1280, height = 720;
    std::string screenshot;
    bool uncapped = false;       // a window with no vsync and no frame-rate cap
    bool fixed = false;          // a window's frames each of the fixed frame time, and sound on the
                                 // game's clock, as headless ones
    std::optional<int> truck;    // which monster truck (the test tracks, and levels)
    std::optional<int> kidCar;   // which kid car (the test tracks; a level makes it a kid-car ride)
    std::string lang;            // the grown-ups' language; empty: the device's preferred one
    std::vector<std::string> progressCommand;  // `bonerally progress ...`
    bool help = false;
    bool version = false;
};

// Returns the options, or throws std::invalid_argument with a message for the usage text.
Options ParseCommandLine(const std::vector<std::string>& args);
// The short usage, shown after a refused command line.
const char* UsageText();
// The usage with what each option does and where the game keeps its files (--help).
std::string HelpText();
// "bonerally 1.0.0" (--version).
std::string VersionText();
