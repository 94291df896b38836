#include "WorkerProcesses.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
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

// A worker: takes job numbers from the queue until it is empty and writes "number result\n" for
// each, in one write (shorter than a pipe's atomic size, so lines of workers never mix).
[[noreturn]] void Work(int queue, int results, const std::function<std::string(size_t)>& job) {
    uint32_t index = 0;
    while (::read(queue, &index, sizeof index) == sizeof index) {
        std::string line;
        try {
            line = job(index);
        } catch (const std::exception& e) {
            line = std::string("the run failed: ") + e.what();
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        line = std::to_string(index) + " " + line.substr(0, 3000) + "\n";
        if (!WriteAll(results, line.data(), line.size())) break;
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
    int queue[2], results[2];
    if (::pipe(queue) != 0 || ::pipe(results) != 0) throw std::runtime_error("cannot make the workers' pipes");
    // The whole queue fits in the pipe's buffer, so it is written before any worker starts.
    for (uint32_t i = 0; i < count; ++i)
        if (!WriteAll(queue[1], reinterpret_cast<const char*>(&i), sizeof i)) throw std::runtime_error("cannot queue the jobs");
    ::close(queue[1]);

    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a worker process");
        if (pid == 0) {
            ::close(results[0]);
            Work(queue[0], results[1], job);
        }
        pids.push_back(pid);
    }
    ::close(queue[0]);
    ::close(results[1]);

    std::vector<std::optional<std::string>> out(count);
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            size_t space = pending.find(' ');
            size_t index = std::stoul(pending.substr(0, space));
            if (index < count) out[index] = pending.substr(space + 1, end - space - 1);
        }
    }
    ::close(results[0]);
    for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
    return out;
}

}  // namespace play_test
