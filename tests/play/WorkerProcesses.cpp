#include "WorkerProcesses.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace play_test {
namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A worker: takes job numbers from the queue until it is empty and writes each job's result to a
// file of its number in `results`.
[[noreturn]] void Work(int queue, const std::filesystem::path& results, const std::function<std::string(size_t)>& job) {
    uint32_t index = 0;
    while (::read(queue, &index, sizeof index) == sizeof index) {
        std::string line;
        try {
            line = job(index);
        } catch (const std::exception& e) {
            line = std::string("the run failed: ") + e.what();
        }
        const auto file = results / std::to_string(index);
        std::ofstream(file.string() + ".part") << line;
        std::filesystem::rename(file.string() + ".part", file);  // whole, or not there: a crash leaves none
    }
    std::_Exit(0);  // no test framework or static teardown of the parent in a worker
}

}  // namespace

int WorkerCount() {
    if (const char* jobs = std::getenv("BONERALLY_TEST_JOBS")) return std::max(1, std::atoi(jobs));
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

std::vector<std::optional<std::string>> RunInWorkerProcesses(size_t count, int workers,
                                                             const std::function<std::string(size_t)>& job) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bonerally-workers-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the workers' folder");
    const std::filesystem::path results = pattern;
    int queue[2];
    if (::pipe(queue) != 0) throw std::runtime_error("cannot make the workers' queue");
    // The whole queue fits in the pipe's buffer, so it is written before any worker starts; each
    // number is read whole, by one worker.
    for (uint32_t i = 0; i < count; ++i)
        if (!WriteAll(queue[1], reinterpret_cast<const char*>(&i), sizeof i)) throw std::runtime_error("cannot queue the jobs");
    ::close(queue[1]);

    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a worker process");
        if (pid == 0) Work(queue[0], results, job);
        pids.push_back(pid);
    }
    ::close(queue[0]);
    for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);

    std::vector<std::optional<std::string>> out(count);
    for (size_t i = 0; i < count; ++i) {
        std::ifstream in(results / std::to_string(i));
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        out[i] = text.str();
    }
    std::error_code ec;
    std::filesystem::remove_all(results, ec);
    return out;
}

}  // namespace play_test
