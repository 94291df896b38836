// bonerally_soak: the whole game played by a restless child for a span of game time, checked as it
// goes, in a process of its own watched by this one, so that a crash or a sanitizer's report is
// seen and counted; prints one line and exits 0 when everything held.
//
//   bonerally_soak [--minutes M] [--seed N] [--data-dir DIR] [--know-the-answer SHARE] [--curiosity SHARE]
//                  [--must-visit SCENES]
//
// It passes when it visited every scene a child can reach (or --must-visit of them, for short runs),
// nothing crashed, no sanitizer reported, no hook of the game failed, the truck never left the
// world nor stuck in the ground, memory stayed flat after warm-up, and every file reads.
//
// Beside the child's own taps the soak knows two things a child finds only by luck, and uses them
// in a share of the child's acts: the right answer to the parental gate's question
// (--know-the-answer, 0.3), and the way to a scene not visited yet (--curiosity, 0.4): the grown-ups'
// pages, the prize wheel, a world or level not seen, and out of a level played a while.
//
// The run's log (the game's and the sanitizers') is kept as soak.log beside the data folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

#include "Soak.h"
#include "platform/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer holds freed memory back (256 MB by default) to catch a late use of it, and
// what it holds counts in the resident size: a run that frees more after its warm-up than before
// looked as if its memory grew (587 MB after warm-up, 791 MB at the end, the heap in use at a menu
// flat at 1.0 MB). A smaller hold still catches a use soon after a free and leaves the resident
// size the game's own. ASAN_OPTIONS still sets it otherwise.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
#endif

namespace {
namespace fs = std::filesystem;

int Usage(const std::string& why) {
    std::cerr << "bonerally_soak: " << why << "\n"
              << "usage: bonerally_soak [--minutes M] [--seed N] [--data-dir DIR] [--know-the-answer SHARE]\n"
              << "                      [--curiosity SHARE] [--must-visit SCENES]\n";
    return 2;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}
}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    fs::path dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(a + " needs a value");
        const std::string v = argv[++i];
        try {
            if (a == "--minutes") options.minutes = std::stod(v);
            else if (a == "--seed") options.seed = std::stoull(v);
            else if (a == "--data-dir") dataDir = v;
            else if (a == "--know-the-answer") options.knowTheAnswer = std::stod(v);
            else if (a == "--curiosity") options.curiosity = std::stod(v);
            else if (a == "--must-visit") options.mustVisit = std::stoul(v);
            else return Usage("unknown option " + a);
        } catch (const std::exception&) {
            return Usage(a + " needs a number, not '" + v + "'");
        }
    }
    if (!(options.minutes > 0 && options.minutes <= 24 * 60)) return Usage("--minutes takes more than 0, up to a day");
    if (dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "bonerally-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return Usage("cannot make a data folder in " + fs::temp_directory_path().string());
        dataDir = pattern;
    }
    options.dataDir = dataDir / "data";
    const fs::path log = dataDir / "soak.log", resultFile = dataDir / "soak-result.json";
    fs::create_directories(dataDir);
    fs::remove(resultFile);

    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0) return Usage("cannot start the game's process");
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
        options.progress = [](const std::string& line) { std::cout << "  " << line << std::endl; };
        SoakResult result = RunSoak(options);
        std::ofstream(resultFile) << result.ToJson().dump() << "\n";
        std::exit(0);  // a leak at exit is the sanitizers' to report (in the log), not a crash
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string text = ReadText(log);
    int crashes = WIFSIGNALED(status) ? 1 : 0;
    const int reports = Count(text, std::regex("ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:"));
    const int hookErrors = Count(text, std::regex("\\[log\\] Error in [A-Za-z]+ on"));
    SoakResult result;
    const std::string resultText = ReadText(resultFile);
    if (resultText.empty()) {
        crashes = 1;
        result.error = WIFSIGNALED(status) ? "the game's process died of signal " + std::to_string(WTERMSIG(status))
                                           : "the game's process ended without a result";
    } else {
        result = SoakResult::FromJson(nlohmann::json::parse(resultText));
    }
    std::cout << SummaryLine(result, crashes, reports, hookErrors) << std::endl;
    if (crashes || reports || hookErrors) std::cout << "  the run's log: " << log.string() << std::endl;
    return result.Passed() && crashes == 0 && reports == 0 && hookErrors == 0 ? 0 : 1;
}
