#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RestlessChild.h"

// The game played from its first scene by a restless child (RestlessChild) for a span of game
// time, headless, relaunched whenever the child quits it, with checks on every frame: the truck
// never below the world nor stuck in the ground, memory flat after warm-up, and at the end every
// file in the data folder readable.
struct SoakOptions {
    double minutes = 60;              // of game time
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;    // where preferences and progress live (made when missing)
    double knowTheAnswer = 0.3;       // share of grown-up questions the soak answers right
    double curiosity = 0.4;           // share of its acts in which it heads for a scene not yet seen
    double warmUpShare = 0.25;        // of the run, before memory must stay flat
    std::optional<size_t> mustVisit;  // reachable scenes a pass needs; nothing: every one
    std::function<void(const std::string&)> progress;  // a line now and then, for long runs
};

struct SoakResult {
    std::set<std::string> visited;      // scenes that ran
    std::map<std::string, double> secondsIn;  // game seconds spent in each
    std::vector<std::string> reachable; // scenes of the build a child can reach
    std::optional<size_t> mustVisit;    // of them, for a pass (nothing: all)
    long frames = 0;
    double gameSeconds = 0;
    int launches = 0;                   // the first start and every relaunch after the child quit
    long levelsFinished = 0;
    long belowWorld = 0;                // frames with the truck below the lowest ground
    long inGround = 0;                  // frames with its chassis inside the ground for over half a second
    std::string truckProblem;           // the first of them, where and when
    double warmUpMinutes = 0;                // a share of the run, and until its last new scene
    double warmUpPeakMb = 0, peakMb = 0;     // resident memory: its peak by the end of warm-up, and overall
    double warmUpHeapMb = 0, lastHeapMb = 0; // heap in use at a menu: its first visit after warm-up, its last
    bool memoryFlat = true;
    int filesChecked = 0;
    std::vector<std::string> fileProblems;
    std::string error;                  // the game could not go on (content, a script error)
    RestlessChild::Counts counts;

    std::vector<std::string> Unvisited() const;
    bool Passed() const;
    nlohmann::json ToJson() const;
    static SoakResult FromJson(const nlohmann::json& j);
};

SoakResult RunSoak(const SoakOptions& options);

// Every file the game keeps in the data folder reads as the game reads it: the preferences, the
// progress, the usage-event log; and nothing is left damaged or half written beside them.
// Returns the problems found, one line each; `checked` counts the files read.
std::vector<std::string> CheckDataFiles(const std::filesystem::path& dataDir, int& checked);

// The soak's one line: scenes, frames, crashes, sanitizer reports, the truck, memory, files.
std::string SummaryLine(const SoakResult& result, int crashes, int sanitizerReports, int hookErrors);
