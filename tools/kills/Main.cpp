// bonerally_kills: the game killed with SIGKILL at random moments while it saves, again and again,
// on one data folder; after every kill each file must read and hold either the state it had
// before the save that was under way or the state that save was writing.
//
//   bonerally_kills [--kills N] [--seed S] [--data-dir DIR] [--second-copy]
//
// Each run is a child process playing errands (Errands: through the menus, a level driven to its
// end, back) that tells this process of every save before it starts and once it is done. The kill
// falls at a save of the progress (a level finished), of a menu choice (truck, world, page), of the
// coin count, of a usage event, or of any kind, a random time after the save began: within the
// time a save takes, or a little later. Prints one line, exit status 0 when no file was torn, lost
// or unreadable.
//
// With --second-copy, a second copy of the game saves passed levels of worlds of its own into the
// same folder all through each run (as `bonerally progress unlock` or a second window does), and is
// killed too; the progress file must then hold every level either copy had finished saving, whatever
// the kill tore up.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Errands.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PreferencesFile.h"
#include "progress/LevelMap.h"
#include "progress/NrbfReader.h"
#include "progress/ProgressFile.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

const char* const kFiles[] = {"prefs.json", "UserData.dat", "usage-events.jsonl"};
constexpr int kRounds = 2;  // errand rounds (levels finished) per run

// What a child says of a save: its file, and for a start the scene saving and the bytes it writes.
struct Message {
    char kind = 0;  // 'B' began, 'D' done
    std::string file;
    std::string scene;
    std::string bytes;
};

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
std::optional<Message> Receive(int fd) {
    Message m;
    std::uint32_t sizes[3];
    if (!ReadAll(fd, &m.kind, 1) || !ReadAll(fd, sizes, sizeof sizes)) return std::nullopt;
    m.file.resize(sizes[0]);
    m.scene.resize(sizes[1]);
    m.bytes.resize(sizes[2]);
    if (!ReadAll(fd, m.file.data(), sizes[0]) || !ReadAll(fd, m.scene.data(), sizes[1]) || !ReadAll(fd, m.bytes.data(), sizes[2]))
        return std::nullopt;
    return m;
}

// The child: the game on the data folder, playing errands, every save told through `fd`.
[[noreturn]] void PlayAndSave(const fs::path& data, int fd, std::uint64_t seed) {
    engine::SetFileWriteObserver([fd](const fs::path& path, std::string_view bytes, bool done) {
        const std::string file = path.filename().string();
        const std::string scene = engine::World::current() ? engine::World::current()->scenes().activeSceneName() : "";
        if (done) bytes = {};
        const std::uint32_t sizes[3] = {static_cast<std::uint32_t>(file.size()), static_cast<std::uint32_t>(scene.size()),
                                        static_cast<std::uint32_t>(bytes.size())};
        const char kind = done ? 'D' : 'B';
        if (!WriteAll(fd, &kind, 1) || !WriteAll(fd, sizes, sizeof sizes) || !WriteAll(fd, file.data(), file.size()) ||
            !WriteAll(fd, scene.data(), scene.size()) || !WriteAll(fd, bytes.data(), bytes.size()))
            std::_Exit(3);
    });
    int status = 0;
    try {
        Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = seed;
        Game game(o);
        Errands errands(kRounds);
        game.world().GetSystem<engine::InputSystem>()->SetBackend(errands);
        for (long frame = 0; !errands.done() && frame < 60L * 60 * 20 && game.Frame(Game::FixedFrameTime()); ++frame) {
        }
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("the run stopped: ") + e.what());
        status = 4;
    }
    std::_Exit(status);
}

std::optional<std::string> Contents(const fs::path& file) { return engine::ReadWholeFile(file); }

bool Reads(const std::string& name, const std::string& bytes) {
    if (name == "prefs.json") return !engine::preferences_file::Parse(bytes).damaged;
    if (name == "usage-events.jsonl") {
        std::istringstream lines(bytes);
        for (std::string line; std::getline(lines, line);)
            if (json::parse(line, nullptr, false).is_discarded()) return false;
        return bytes.empty() || bytes.back() == '\n';
    }
    return nrbf::ReadUserData(bytes).ok();
}

// The second copy: saves one more passed level of a world of its own (Copy<run>_<n>) after another,
// and tells `fd` the number of each save once it is done, until it is killed.
[[noreturn]] void SaveAsASecondCopy(const fs::path& data, int fd, int run) {
    engine::SetFlushToDisk(false);
    for (std::uint32_t i = 0;; ++i) {
        LevelMap level;
        level.SetPassed("Copy" + std::to_string(run) + "_" + std::to_string(i / 9), static_cast<int>(i % 9));
        try {
            SaveProgressFile(data / "UserData.dat", level);
        } catch (const std::exception&) {
            std::_Exit(5);
        }
        if (!WriteAll(fd, &i, sizeof i)) std::_Exit(3);
        ::usleep(1000);
    }
}

// What the second copy saved that the file no longer holds, and what of the game's last finished
// save it lost; empty when nothing was lost.
std::string LostLevels(const std::string& bytes, const std::optional<std::string>& gameSaved, int run, std::uint32_t copySaved) {
    const nrbf::ReadResult now = nrbf::ReadUserData(bytes);
    if (!now.ok()) return "it does not read";
    auto passed = [&](const std::string& world, std::size_t level) {
        const LevelFlags* flags = now.levels.Find(world);
        return flags && (*flags)[level] == 1;
    };
    int lost = 0;
    for (std::uint32_t i = 0; i < copySaved; ++i)
        lost += !passed("Copy" + std::to_string(run) + "_" + std::to_string(i / 9), i % 9);
    if (gameSaved) {
        const nrbf::ReadResult game = nrbf::ReadUserData(*gameSaved);
        for (const auto& [world, flags] : game.levels.entries())
            for (std::size_t level = 0; level < flags.size(); ++level) lost += flags[level] == 1 && !passed(world, level);
    }
    return lost ? std::to_string(lost) + " levels passed by one copy or the other are gone" : "";
}

// Which kind of save it is: of the progress (a level finished), of the preferences in a menu (a
// choice of truck, world or page), or in a level (the coin count).
std::string KindOfSave(const Message& m) {
    if (m.file == "UserData.dat") return "progress";
    if (m.file == "usage-events.jsonl") return "events";
    for (const char* menu : {"MainMenu", "CarSelect", "ThemeSelect", "LevelSelect"})
        if (m.scene == menu) return "menu";
    return "coins";
}

struct Plan {
    std::string kind;  // "progress", "menu", "coins" or "any"
    int occurrence = 0;
    std::chrono::microseconds delay{0};
};

struct Totals {
    bool secondCopy = false;
    int kills = 0, runs = 0, inFlight = 0, torn = 0, lost = 0, unreadable = 0, refusedAtStart = 0, runErrors = 0, copySaves = 0;
    std::map<std::string, int> killsByKind;
    std::vector<std::string> problems;
};

// One run of the child on the folder: killed as `plan` says (or played to the end without one),
// then every file checked. Returns the saves of each kind the run began, and their mean length.
std::map<std::string, int> Run(const fs::path& data, const fs::path& log, std::uint64_t seed, const std::optional<Plan>& plan,
                               Totals& totals, double& meanSaveMicros) {
    std::map<std::string, std::optional<std::string>> lastDone, inFlight;
    for (const char* f : kFiles) lastDone[f] = Contents(data / f);
    int pipeFds[2], copyFds[2] = {-1, -1};
    if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
    std::cout.flush();
    pid_t copy = -1;
    if (totals.secondCopy) {
        if (::pipe(copyFds) != 0) throw std::runtime_error("no pipe");
        copy = ::fork();
        if (copy == 0) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::close(copyFds[0]);
            SaveAsASecondCopy(data, copyFds[1], totals.runs);
        }
        ::close(copyFds[1]);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (copyFds[0] >= 0) ::close(copyFds[0]);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
        PlayAndSave(data, pipeFds[1], seed);
    }
    ::close(pipeFds[1]);
    std::map<std::string, int> begun;
    bool killed = false;
    double saveMicros = 0;
    int saves = 0;
    Clock::time_point began;
    while (std::optional<Message> m = Receive(pipeFds[0])) {
        if (m->kind == 'B') {
            const std::string kind = KindOfSave(*m);
            inFlight[m->file] = m->bytes;
            began = Clock::now();
            const int nthOfKind = begun[kind]++;
            const int nth = begun["any"]++;
            if (plan && !killed && (plan->kind == kind ? nthOfKind : plan->kind == "any" ? nth : -1) == plan->occurrence) {
                std::this_thread::sleep_for(plan->delay);
                ::kill(pid, SIGKILL);
                killed = true;
                ++totals.killsByKind[plan->kind];
            }
        } else {
            lastDone[m->file] = inFlight[m->file];
            inFlight[m->file].reset();
            saveMicros += std::chrono::duration<double, std::micro>(Clock::now() - began).count();
            ++saves;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::uint32_t copySaved = 0;  // the second copy's saves that it finished
    if (copy > 0) {
        ::kill(copy, SIGKILL);  // at any moment of its own saves
        int copyStatus = 0;
        ::waitpid(copy, &copyStatus, 0);
        for (std::uint32_t i = 0; ReadAll(copyFds[0], &i, sizeof i);) copySaved = i + 1;
        ::close(copyFds[0]);
        totals.copySaves += static_cast<int>(copySaved);
        if (WIFEXITED(copyStatus)) {
            ++totals.runErrors;
            totals.problems.push_back("the second copy stopped by itself, status " + std::to_string(WEXITSTATUS(copyStatus)));
        }
    }
    const int run = totals.runs;
    ++totals.runs;
    if (saves) meanSaveMicros = saveMicros / saves;
    if (killed) ++totals.kills;
    if (killed && std::any_of(inFlight.begin(), inFlight.end(), [](const auto& f) { return f.second.has_value(); })) ++totals.inFlight;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ++totals.runErrors;
        totals.problems.push_back("a run ended without its kill, status " + std::to_string(status) + " (see " + log.string() + ")");
    }

    // Every file: the state before the save under way, or the state it was writing; readable.
    for (const char* f : kFiles) {
        const std::optional<std::string> now = Contents(data / f);
        if (copy > 0 && std::string(f) == "UserData.dat") {  // written by both: what it must hold
            const std::string lost = now ? LostLevels(*now, lastDone[f], run, copySaved) : "it is gone";
            if (!lost.empty()) {
                ++totals.lost;
                totals.problems.push_back("UserData.dat after kill " + std::to_string(totals.kills) + ": " + lost);
            }
            continue;
        }
        const bool old = now == lastDone[f], fresh = inFlight[f] && now == inFlight[f];
        if (!old && !fresh) {
            if (now) ++totals.torn;
            else ++totals.lost;
            totals.problems.push_back(std::string(f) + (now ? " holds neither the old nor the new state" : " is lost") + " after kill " +
                                      std::to_string(totals.kills));
        } else if (now && !Reads(f, *now)) {
            ++totals.unreadable;
            totals.problems.push_back(std::string(f) + " does not read after kill " + std::to_string(totals.kills));
        }
    }
    // What the game said of the files when it started on them (the state the last kill left).
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find("damaged") != std::string::npos || line.find("Cannot read") != std::string::npos ||
            line.find("could not be read") != std::string::npos) {
            ++totals.refusedAtStart;
            totals.problems.push_back("at the start of run " + std::to_string(totals.runs) + ": " + line);
        }
    return begun;
}

int Usage(const std::string& why) {
    std::cerr << "bonerally_kills: " << why << "\nusage: bonerally_kills [--kills N] [--seed S] [--data-dir DIR] [--second-copy]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int wanted = 1000;
    std::uint64_t seed = 1;
    fs::path dir;
    Totals totals;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--second-copy") {
            totals.secondCopy = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(a + " needs a value");
        const std::string v = argv[++i];
        try {
            if (a == "--kills") wanted = std::stoi(v);
            else if (a == "--seed") seed = std::stoull(v);
            else if (a == "--data-dir") dir = v;
            else return Usage("unknown option " + a);
        } catch (const std::exception&) {
            return Usage(a + " needs a number, not '" + v + "'");
        }
    }
    if (wanted < 1) return Usage("--kills takes 1 or more");
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "bonerally-kills-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return Usage("cannot make a folder in " + fs::temp_directory_path().string());
        dir = pattern;
    }
    const fs::path data = dir / "data", log = dir / "run.log";
    fs::create_directories(data);

    std::mt19937_64 rng(seed);
    double meanSave = 1000;
    // A first run to its end: how many saves of each kind a run makes, and how long a save takes.
    std::map<std::string, int> perRun = Run(data, log, seed, std::nullopt, totals, meanSave);
    const std::vector<std::pair<std::string, double>> kinds = {
        {"progress", 0.35}, {"menu", 0.3}, {"coins", 0.15}, {"events", 0.1}, {"any", 0.1}};
    while (totals.kills < wanted && totals.runs < wanted * 3 + 10) {
        std::vector<double> weights;
        for (const auto& [kind, weight] : kinds) weights.push_back(perRun[kind] > 0 ? weight : 0);
        Plan plan;
        plan.kind = kinds[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng)].first;
        plan.occurrence = std::uniform_int_distribution<int>(0, std::max(perRun[plan.kind], 1) - 1)(rng);
        // Within the time a save takes, most often; otherwise a little after it began.
        const double micros = std::uniform_real_distribution<double>(0, 1)(rng) < 0.75
                                  ? std::uniform_real_distribution<double>(0, 1.5 * meanSave)(rng)
                                  : std::uniform_real_distribution<double>(0, 20000)(rng);
        plan.delay = std::chrono::microseconds(static_cast<long>(micros));
        Run(data, log, seed + static_cast<std::uint64_t>(totals.runs), plan, totals, meanSave);
        if (totals.runs % 100 == 0) std::cout << "  " << totals.kills << " kills" << std::endl;
    }
    // The game starts once more on what the last kill left, and reads it.
    Run(data, log, seed, std::nullopt, totals, meanSave);

    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++temporaries;
    const bool passed = totals.torn == 0 && totals.lost == 0 && totals.unreadable == 0 && totals.refusedAtStart == 0 &&
                        totals.runErrors == 0 && totals.kills == wanted;
    std::cout << "crash kills: " << totals.kills << " kills in " << totals.runs << " runs (" << totals.inFlight
              << " while a save was being written; at saves of the progress " << totals.killsByKind["progress"] << ", of menu choices "
              << totals.killsByKind["menu"] << ", of the coin count " << totals.killsByKind["coins"] << ", of usage events "
              << totals.killsByKind["events"] << ", of any kind " << totals.killsByKind["any"] << ")"
              << (totals.secondCopy ? ", a second copy saving " + std::to_string(totals.copySaves) + " passed levels beside them" : std::string())
              << ", " << totals.torn << " torn files, " << totals.lost << " lost files, "
              << totals.unreadable << " unreadable files, " << totals.refusedAtStart << " files the game could not read at its next start, "
              << temporaries << " temporaries of killed saves left (cleared by later saves after a minute), mean save "
              << static_cast<long>(meanSave) << " us: " << (passed ? "PASS" : "FAIL") << std::endl;
    for (size_t i = 0; i < totals.problems.size() && i < 20; ++i) std::cout << "  " << totals.problems[i] << std::endl;
    return passed ? 0 : 1;
}
