#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <algorithm>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/SavedFiles.h"

namespace engine {
namespace {
// Longer than any writer lives between making its temporary file and taking its lock.
constexpr std::time_t kStaleAfterSeconds = 60;

// A writer killed between creating its temporary file and the rename leaves the temporary behind;
// the next write of the same file clears such leftovers so they never pile up. Only temporaries
// that no writer holds locked, and that are older than a writer's first moments, are leftovers.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    const std::string prefix = name + ".tmp";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string other = entry.path().filename().string();
        if (other.size() != prefix.size() + 6 || other.rfind(prefix, 0) != 0) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtime > kStaleAfterSeconds)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

std::string Reason(int error) { return std::strerror(error ? error : EIO); }

FileWriteObserver& Observer() {
    static FileWriteObserver observer;
    return observer;
}
}  // namespace

void SetFileWriteObserver(FileWriteObserver observer) { Observer() = std::move(observer); }

namespace {
bool gFlushToDisk = true;
}  // namespace

void SetFlushToDisk(bool flush) { gFlushToDisk = flush; }

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path.string() + ": " + Reason(errno);
        return false;
    };
    if (Observer()) Observer()(path, bytes, false);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    RemoveStaleTemporaries(dir, path.filename().string());
    std::string temp = (dir / (path.filename().string() + ".tmpXXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file for");
    ::flock(fd, LOCK_EX);  // held until the file is closed, after the rename
    auto abandon = [&](const char* what) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(what);
    };
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (gFlushToDisk && ::fsync(fd) != 0) return abandon("cannot flush");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace");
    ::close(fd);
    // Make the rename itself durable.
    int dirFd = gFlushToDisk ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    KeepSavedFiles();
    if (Observer()) Observer()(path, bytes, true);
    return true;
}

FileContents ReadFileContents(const std::filesystem::path& path, std::size_t limit) {
    FileContents result;
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (!exists && !ec) return result;  // Missing
    result.state = FileContents::State::Unreadable;
    if (ec) {
        result.error = "cannot look at it: " + ec.message();
        return result;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = "cannot open: " + Reason(errno);
        return result;
    }
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = "cannot read: " + Reason(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.state = FileContents::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileContents contents = ReadFileContents(path);
    if (contents.state != FileContents::State::Read) return std::nullopt;
    return std::move(contents.bytes);
}

bool KeepAside(const std::filesystem::path& path, std::string* error) {
    std::filesystem::path aside = path;
    aside += ".damaged";
    if (::rename(path.c_str(), aside.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = "cannot keep " + path.string() + " aside as " + aside.string() + ": " + Reason(errno);
    return false;
}

}  // namespace engine
