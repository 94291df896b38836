#include "Soak.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "level/LevelReport.h"
#include "menus/MenuThemes.h"
#include "parents/ParentalGate.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/UI.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PreferencesFile.h"
#include "platform/services/Resources.h"
#include "progress/NrbfReader.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own allocator counts what is in use (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace engine;
using nlohmann::json;

namespace {
namespace fs = std::filesystem;

// The developers' own scenes: in the build, but no button of the game leads there.
const std::set<std::string> kDevelopersScenes = {"Sandbox", "TestTrack", "ScrollerSandbox", "AnimSandbox", "ZoneTrack"};

// How far under the ground the chassis' centre may be (a wheel in a dip, a flipped truck on a
// crest) and for how long, before the truck counts as stuck in it.
constexpr float kInGroundDepth = 0.5f;
constexpr double kInGroundSeconds = 0.5;
// How far below the lowest point of the ground the truck may fall before it has left the world.
constexpr float kBelowWorld = 5;
// Memory may grow after warm-up by this much and this share (allocators keep what they freed).
constexpr double kFlatMb = 24, kFlatShare = 0.10;

double ResidentPeakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double HeapInUseMb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
#endif
}

// The ground of a level, in world coordinates, to find where the surface is under the truck.
class Ground {
public:
    void Read(World& world) {
        points_.clear();
        GameObject* ground = world.Find("Ground");
        auto* edge = ground ? ground->GetComponent<EdgeCollider2D>() : nullptr;
        if (!edge) return;
        const Transform& t = ground->transform();
        for (Vector2 p : edge->points()) {
            Vector3 w = t.TransformPoint({p.x, p.y, 0});
            points_.push_back({w.x, w.y});
        }
        lowest_ = points_.empty() ? 0 : std::min_element(points_.begin(), points_.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; })->y;
    }
    bool present() const { return points_.size() >= 2; }
    float lowest() const { return lowest_; }
    // The highest surface at x (a ledge's top where it stands); nothing off the track.
    std::optional<float> SurfaceAt(float x) const {
        auto it = std::lower_bound(points_.begin(), points_.end(), x, [](Vector2 p, float v) { return p.x < v; });
        size_t i = static_cast<size_t>(it - points_.begin());
        std::optional<float> height;
        for (size_t k = i > 2 ? i - 2 : 0; k + 1 < points_.size() && k <= i + 1; ++k) {
            Vector2 a = points_[k], b = points_[k + 1];
            if (x < a.x || x > b.x) continue;
            float y = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : std::max(a.y, b.y);
            height = height ? std::max(*height, y) : y;
        }
        return height;
    }

private:
    std::vector<Vector2> points_;
    float lowest_ = 0;
};

// How long the child plays in a level it has seen before the way on takes it elsewhere, when other
// scenes are still unseen: long enough to drive, jump and crash, short enough that an hour of game
// time reaches every level.
constexpr double kPlayBeforeMovingOn = 10;

// The way to a scene the run has not seen: from the main menu to the grown-ups' pages and the
// prize wheel, on through the pickers to a world with a level not visited yet and that level, out
// of a level played a while (pause, then the menu), and back from the pages that lead nowhere new.
std::optional<Vector2> WayToSomewhereNew(World& world, const std::set<std::string>& visited, const std::vector<std::string>& reachable,
                                         double secondsHere) {
    const std::string& scene = world.scenes().activeSceneName();
    auto unseen = [&](const std::string& name) { return world.scenes().BuildIndexOf(name) >= 0 && !visited.contains(name); };
    const bool allSeen = std::all_of(reachable.begin(), reachable.end(), [&](const std::string& s) { return visited.contains(s); });
    if (allSeen) return std::nullopt;
    auto worldWithUnseenLevels = [&]() -> std::optional<size_t> {
        for (size_t t = 0; t < menus::kThemes.size(); ++t)
            for (int level = 1; level <= 9; ++level)
                if (unseen(menus::kThemes[t] + std::to_string(level))) return t;
        return std::nullopt;
    };
    if (scene == "MainMenu") {
        for (const char* page : {"ParentsPage", "MoreApps", "DailySpin"})
            if (unseen(page)) return UI::ScreenCentreOf(std::string(page == std::string("ParentsPage") ? "Parents" : page) + "Button");
        return UI::ScreenCentreOf("PlayButton");
    }
    if (scene == "ParentsPage" || scene == "MoreApps" || scene == "DailySpin") return UI::ScreenCentreOf("BackButton");
    if (scene == "CarSelect") return UI::ScreenCentreOf("SelectButton");
    if (scene == "ThemeSelect") {
        std::optional<size_t> wanted = worldWithUnseenLevels();
        auto* pages = world.FindObjectOfType<PagedScroller>();
        if (!wanted || !pages) return UI::ScreenCentreOf("BackButton");
        if (pages->currentPage() == static_cast<int>(*wanted)) return UI::ScreenCentreOf("SelectButton");
        return UI::ScreenCentreOf("Dot" + std::to_string(*wanted + 1));
    }
    if (scene == "LevelSelect") {
        const std::string theme = menus::PlayedTheme();
        for (int level = 1; level <= 9; ++level)
            if (unseen(theme + std::to_string(level))) return UI::ScreenCentreOf("Level" + std::to_string(level));
        return UI::ScreenCentreOf("BackButton");  // this world is seen: another one
    }
    // A level: played a while, then left through its pause panel or its completed panel.
    if (std::optional<Vector2> menu = UI::ScreenCentreOf("ButtonMenu")) return menu;
    if (secondsHere >= kPlayBeforeMovingOn) return UI::ScreenCentreOf("PauseButton");
    return std::nullopt;
}

// The right answer to the grown-ups' question, while the gate asks it.
std::optional<Vector2> RightAnswer(World& world) {
    auto* gate = world.FindObjectOfType<ParentalGate>();
    if (!gate || !gate->showing() || gate->buttonAnswer() < 0) return std::nullopt;
    return UI::ScreenCentreOf("Answer" + std::to_string(gate->buttonAnswer()));
}

std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string ReadAll(const fs::path& file) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    return bytes ? *bytes : std::string();
}
}  // namespace

std::vector<std::string> SoakResult::Unvisited() const {
    std::vector<std::string> out;
    for (const std::string& scene : reachable)
        if (!visited.contains(scene)) out.push_back(scene);
    return out;
}

bool SoakResult::Passed() const {
    const size_t seen = reachable.size() - Unvisited().size();
    return error.empty() && seen >= mustVisit.value_or(reachable.size()) && belowWorld == 0 && inGround == 0 && memoryFlat && fileProblems.empty();
}

json SoakResult::ToJson() const {
    return {{"visited", visited},         {"reachable", reachable},     {"frames", frames},
            {"gameSeconds", gameSeconds}, {"launches", launches},       {"levelsFinished", levelsFinished},
            {"belowWorld", belowWorld},   {"inGround", inGround},       {"truckProblem", truckProblem},
            {"warmUpMinutes", warmUpMinutes}, {"warmUpPeakMb", warmUpPeakMb}, {"peakMb", peakMb},         {"warmUpHeapMb", warmUpHeapMb},
            {"lastHeapMb", lastHeapMb},   {"memoryFlat", memoryFlat},   {"filesChecked", filesChecked},
            {"fileProblems", fileProblems}, {"error", error}, {"secondsIn", secondsIn},
            {"mustVisit", mustVisit ? json(*mustVisit) : json(nullptr)},
            {"counts", {{"taps", counts.taps}, {"buttonTaps", counts.buttonTaps}, {"longPresses", counts.longPresses},
                        {"swipes", counts.swipes}, {"palms", counts.palms}, {"drives", counts.drives}, {"jumps", counts.jumps},
                        {"keys", counts.keys}, {"backKeys", counts.backKeys}, {"focusLosses", counts.focusLosses},
                        {"resizes", counts.resizes}, {"hintsFollowed", counts.hintsFollowed}}}};
}

SoakResult SoakResult::FromJson(const json& j) {
    SoakResult r;
    r.visited = j.at("visited").get<std::set<std::string>>();
    r.reachable = j.at("reachable").get<std::vector<std::string>>();
    r.frames = j.at("frames");
    r.gameSeconds = j.at("gameSeconds");
    r.launches = j.at("launches");
    r.levelsFinished = j.at("levelsFinished");
    r.belowWorld = j.at("belowWorld");
    r.inGround = j.at("inGround");
    r.truckProblem = j.at("truckProblem");
    r.warmUpMinutes = j.at("warmUpMinutes");
    r.warmUpPeakMb = j.at("warmUpPeakMb");
    r.peakMb = j.at("peakMb");
    r.warmUpHeapMb = j.at("warmUpHeapMb");
    r.lastHeapMb = j.at("lastHeapMb");
    r.memoryFlat = j.at("memoryFlat");
    r.filesChecked = j.at("filesChecked");
    r.fileProblems = j.at("fileProblems").get<std::vector<std::string>>();
    r.error = j.at("error");
    r.secondsIn = j.at("secondsIn").get<std::map<std::string, double>>();
    if (!j.at("mustVisit").is_null()) r.mustVisit = j.at("mustVisit").get<size_t>();
    const json& c = j.at("counts");
    r.counts = {c.at("taps"), c.at("buttonTaps"), c.at("longPresses"), c.at("swipes"), c.at("palms"), c.at("drives"),
                c.at("jumps"), c.at("keys"), c.at("backKeys"), c.at("focusLosses"), c.at("resizes"), c.at("hintsFollowed")};
    return r;
}

std::vector<std::string> CheckDataFiles(const fs::path& dataDir, int& checked) {
    std::vector<std::string> problems;
    checked = 0;
    const fs::path prefs = dataDir / "prefs.json", progress = dataDir / "UserData.dat";
    if (fs::exists(prefs)) {
        ++checked;
        // As the game reads it: a damaged file would still give what its lines hold, but is a problem.
        const engine::preferences_file::Read read = engine::preferences_file::Parse(ReadAll(prefs));
        if (read.damaged) problems.push_back("prefs.json does not read as the preferences (" + read.why + ")");
        else if (read.skipped) problems.push_back("prefs.json: " + std::to_string(read.skipped) + " entries are neither a number nor a text");
    }
    if (fs::exists(progress)) {
        ++checked;
        nrbf::ReadResult read = nrbf::ReadUserData(ReadAll(progress));
        if (!read.ok()) problems.push_back("UserData.dat does not read as the progress: " + read.error);
    }
    for (const char* log : {"usage-events.jsonl", "usage-events.1.jsonl"}) {
        const fs::path events = dataDir / log;
        if (!fs::exists(events)) continue;
        ++checked;
        std::istringstream lines(ReadAll(events));
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n)
            if (json::parse(line, nullptr, false).is_discarded()) {
                problems.push_back(std::string(log) + " line " + std::to_string(n) + " does not read");
                break;
            }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".damaged")) problems.push_back(name + ": a file was found damaged during the run");
        if (name.find(".tmp") != std::string::npos) problems.push_back(name + ": a write was left half done");
    }
    return problems;
}

SoakResult RunSoak(const SoakOptions& options) {
    SoakResult result;
    result.mustVisit = options.mustVisit;
    fs::create_directories(options.dataDir);
    Options game;
    game.headless = true;
    game.dataDir = options.dataDir.string();
    game.seed = options.seed;

    std::unique_ptr<Game> running;
    RestlessChild child(options.seed, {.focus = [&](bool away) { running->Pause(away); },
                                       .resize = [](int w, int h) { Screen::SetSize(w, h); }});
    child.Follow(options.knowTheAnswer, [&]() -> std::optional<Vector2> {
        if (!running) return std::nullopt;
        return RightAnswer(running->world());
    });
    double sceneSince = 0;
    child.Follow(options.curiosity, [&]() -> std::optional<Vector2> {
        if (!running) return std::nullopt;
        return WayToSomewhereNew(running->world(), result.visited, result.reachable, result.gameSeconds - sceneSince);
    });
    auto launch = [&] {
        running.reset();  // one game at a time, as a relaunched app
        running = std::make_unique<Game>(game);
        running->world().GetSystem<InputSystem>()->SetBackend(child);
        child.Relaunched();
        ++result.launches;
        for (const SceneEntry& scene : running->world().scenes().buildScenes())
            if (!kDevelopersScenes.contains(scene.name) &&
                std::find(result.reachable.begin(), result.reachable.end(), scene.name) == result.reachable.end())
                result.reachable.push_back(scene.name);
    };

    const double length = options.minutes * 60, warmUp = length * options.warmUpShare;
    result.warmUpMinutes = warmUp / 60;
    Ground ground;
    std::string scene;
    std::string levelState;
    double inGroundSince = -1;
    // Memory as the run goes: the resident peak now and then, and the heap in use at the first frame
    // of every visit to a scene without ground (a menu), which should be the same at each visit.
    std::vector<std::pair<double, double>> peaks;
    std::map<std::string, std::vector<std::pair<double, double>>> menuHeap;
    double lastNewScene = 0;
    double nextProgress = 60;
    try {
        launch();
        while (result.gameSeconds < length) {
            child.BetweenFrames(Time::unscaledTime());
            const float dt = Game::FixedFrameTime();
            const bool goesOn = running->Frame(dt);
            ++result.frames;
            result.gameSeconds += dt;
            World& world = running->world();

            const std::string& now = world.scenes().activeSceneName();
            result.secondsIn[now] += dt;
            if (now != scene) {
                scene = now;
                sceneSince = result.gameSeconds;
                if (result.visited.insert(scene).second) lastNewScene = result.gameSeconds;
                ground.Read(world);
                inGroundSince = -1;
                levelState.clear();
                if (!ground.present()) {
                    // What the scene holds, without the pictures the last scene left cached for a
                    // release point that may come later.
                    Resources::UnloadUnusedAssets();
                    menuHeap[scene].emplace_back(result.gameSeconds, HeapInUseMb());
                }
            }
            if (GameObject* truck = world.FindWithTag("Player"); truck && ground.present()) {
                const Vector3 at = truck->transform().position();
                auto where = [&] { return Format("%.0f m, %.1f m", at.x, at.y) + " in " + scene + Format(" at %.1f s of game time", result.gameSeconds); };
                if (at.y < ground.lowest() - kBelowWorld) {
                    if (result.truckProblem.empty()) result.truckProblem = "below the world at " + where();
                    ++result.belowWorld;
                }
                std::optional<float> surface = ground.SurfaceAt(at.x);
                if (surface && at.y < *surface - kInGroundDepth) {
                    if (inGroundSince < 0) inGroundSince = result.gameSeconds;
                    if (result.gameSeconds - inGroundSince > kInGroundSeconds) {
                        if (result.truckProblem.empty()) result.truckProblem = "inside the ground at " + where();
                        ++result.inGround;
                    }
                } else {
                    inGroundSince = -1;
                }
            }
            const json level = LevelReport(world);
            const std::string state = level.is_object() ? level.value("state", "") : "";
            if (state == "completed" && levelState != "completed") ++result.levelsFinished;
            levelState = state;

            if (result.frames % 30 == 0) peaks.emplace_back(result.gameSeconds, ResidentPeakMb());
            if (options.progress && result.gameSeconds >= nextProgress) {
                nextProgress += 60;
                options.progress(Format("%.0f min of game time, %.0f scenes visited, peak %.0f MB", result.gameSeconds / 60,
                                        static_cast<double>(result.visited.size()), ResidentPeakMb()));
            }
            if (!goesOn) {
                if (!running->error().empty()) throw std::runtime_error(running->error());
                launch();  // the child quit from the main menu: it opens the game again
                scene.clear();
            }
        }
        running.reset();
    } catch (const std::exception& e) {
        result.error = e.what();
        running.reset();
    }
    result.counts = child.counts();
    result.peakMb = ResidentPeakMb();
    // Warm-up lasts a share of the run, and until the last scene the run visits was first visited:
    // a scene's first visit may rightly raise the peak, a later one may not.
    result.warmUpMinutes = std::max(warmUp, lastNewScene) / 60;
    for (const auto& [t, mb] : peaks)
        if (t <= result.warmUpMinutes * 60) result.warmUpPeakMb = mb;
    auto grewTooMuch = [](double before, double after) { return after > before * (1 + kFlatShare) + kFlatMb; };
    result.memoryFlat = !grewTooMuch(result.warmUpPeakMb, result.peakMb);
    // The heap at each menu: its first visit after warm-up against its last; the menu that grew most.
    double mostGrowth = -1e9;
    for (const auto& [name, visits] : menuHeap) {
        auto first = std::find_if(visits.begin(), visits.end(), [&](const auto& v) { return v.first > result.warmUpMinutes * 60; });
        if (first == visits.end()) continue;
        if (visits.back().second - first->second > mostGrowth) {
            mostGrowth = visits.back().second - first->second;
            result.warmUpHeapMb = first->second;
            result.lastHeapMb = visits.back().second;
        }
        if (grewTooMuch(first->second, visits.back().second)) result.memoryFlat = false;
    }
    result.fileProblems = CheckDataFiles(options.dataDir, result.filesChecked);
    return result;
}

std::string SummaryLine(const SoakResult& r, int crashes, int sanitizerReports, int hookErrors) {
    std::string line = "soak: " + std::to_string(r.visited.size()) + " scenes visited (" +
                       std::to_string(r.reachable.size() - r.Unvisited().size()) + " of the " + std::to_string(r.reachable.size()) +
                       " a child can reach), " + std::to_string(r.frames) + " frames, " + Format("%.1f min of game time, ", r.gameSeconds / 60) +
                       std::to_string(crashes) + " crashes, " + std::to_string(sanitizerReports) + " sanitizer reports, " +
                       std::to_string(hookErrors) + " errors in the game's hooks, truck below the world in " +
                       std::to_string(r.belowWorld) + " frames and in the ground in " + std::to_string(r.inGround) +
                       Format(", peak memory %.0f MB after %.1f min of warm-up and %.0f MB at the end", r.warmUpPeakMb, r.warmUpMinutes, r.peakMb) +
                       Format(" (a menu's heap after warm-up %.1f MB, at its last visit %.1f MB): ", r.warmUpHeapMb, r.lastHeapMb) +
                       (r.memoryFlat ? "flat" : "GROWING") + ", " + std::to_string(r.filesChecked - static_cast<int>(r.fileProblems.size())) +
                       " of " + std::to_string(r.filesChecked) + " files readable, " + std::to_string(r.levelsFinished) +
                       " levels finished, " + std::to_string(r.launches) + " launches";
    const bool passed = r.Passed() && crashes == 0 && sanitizerReports == 0 && hookErrors == 0;
    line += passed ? ": PASS" : ": FAIL";
    if (!r.error.empty()) line += " (stopped: " + r.error + ")";
    if (!r.truckProblem.empty()) line += " (truck first " + r.truckProblem + ")";
    if (!r.Unvisited().empty()) {
        std::string never;
        for (const std::string& scene : r.Unvisited()) never += (never.empty() ? "" : ", ") + scene;
        line += " (never visited: " + never + ")";
    }
    for (const std::string& problem : r.fileProblems) line += " (" + problem + ")";
    return line;
}
