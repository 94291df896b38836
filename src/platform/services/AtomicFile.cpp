#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/services/SavedFiles.h"

namespace engine {
namespace {
// Longer than any writer lives between making its temporary file and taking its lock.
constexpr std::time_t kStaleAfterSeconds = 60;
// How long a save waits for another copy of the game to finish its own save in the same folder.
constexpr auto kLockPatience = std::chrono::seconds(5);

// With no error number to go by, an input/output error is named, as the text for 0 would read like
// success.
std::string Reason(int error) { return std::strerror(error ? error : EIO); }

// What a file that is not a regular file is, in a child's parent's words.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// A writer killed between creating its temporary file and the rename leaves the temporary behind;
// the next write of the same file clears such leftovers so they never pile up. Only temporaries
// that no writer holds locked, and that are older than a writer's first moments, are leftovers.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    const std::string prefix = name + ".tmp";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string other = entry.path().filename().string();
        if (other.size() != prefix.size() + 6 || other.rfind(prefix, 0) != 0) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            std::time(nullptr) - st.st_mtime > kStaleAfterSeconds)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// Made before main, so it outlives the preferences' save thread at the program's end.
FileWriteObserver gObserver;
FileWriteObserver& Observer() { return gObserver; }

std::atomic<bool> gFlushToDisk = true;  // read by saves on their own thread

// Every change the game makes to its files ends here: a file renamed into its place (a finished
// write, or a damaged file kept aside), then the folder flushed so the rename outlives a power cut.
// A port whose files live in a store of their own (the browser's) tells that store here.
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    std::filesystem::path dir = to.parent_path();
    if (dir.empty()) dir = ".";
    int dirFd = gFlushToDisk ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    KeepSavedFiles();
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

void SetFileWriteObserver(FileWriteObserver observer) { Observer() = std::move(observer); }

void SetFlushToDisk(bool flush) { gFlushToDisk = flush; }

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path.string() + ": " + Reason(errno);
        return false;
    };
    // A folder, a pipe or a device where the file should be is someone's, not a file of ours.
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        if (error) *error = "cannot replace " + path.string() + ": it is " + KindOf(there.st_mode) + ", not a file; it is kept as it is";
        return false;
    }
    if (Observer()) Observer()(path, bytes, false);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    RemoveStaleTemporaries(dir, path.filename().string());
    std::string temp = (dir / (path.filename().string() + ".tmpXXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file for");
    // The lock lives on the shared open file, held by `held` until after the rename, so the
    // temporary can be closed (and its close checked) before it is renamed.
    ::flock(fd, LOCK_EX);
    int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    auto abandon = [&](const char* what) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        if (held >= 0) ::close(held);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(what);
    };
    if (held < 0) return abandon("cannot hold the temporary file for");
    if (!WriteAll(fd, bytes)) return abandon("cannot write");
    if (gFlushToDisk && ::fsync(fd) != 0) return abandon("cannot flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close");
    if (!MoveIntoPlace(temp, path)) return abandon("cannot replace");
    ::close(held);
    if (Observer()) Observer()(path, bytes, true);
    return true;
}

FileContents ReadFileContents(const std::filesystem::path& path, std::size_t limit, Links links) {
    FileContents result;
    // Without waiting: a named pipe opens at once (and is then refused), instead of waiting for a
    // writer that never comes.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return result;  // Missing
    result.state = FileContents::State::Unreadable;
    if (fd < 0) {
        result.error = errno == ELOOP && links == Links::Refuse ? "cannot read: it is a symbolic link, which is not followed"
                                                                 : "cannot open: " + Reason(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = "cannot read: " + Reason(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "cannot read: it is " + KindOf(st.st_mode) + ", not a file";
        ::close(fd);
        return result;
    }
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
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

bool KeepAside(const std::filesystem::path& path, std::string* error, std::filesystem::path* keptAs) {
    std::filesystem::path aside;
    for (int copy = 1; copy <= kDamagedCopies; ++copy) {
        aside = path;
        if (copy > 1) {
            aside += ".";
            aside += std::to_string(copy);
        }
        aside += ".damaged";
        struct stat st {};
        if (::lstat(aside.c_str(), &st) != 0 && errno == ENOENT) break;
    }
    if (MoveIntoPlace(path, aside)) {
        if (keptAs) *keptAs = aside;
        return true;
    }
    if (errno == ENOENT) return true;
    if (error) *error = "cannot keep " + path.string() + " aside as " + aside.string() + ": " + Reason(errno);
    return false;
}

FolderLock::FolderLock(const std::filesystem::path& fileInFolder) {
    std::filesystem::path dir = fileInFolder.parent_path();
    if (dir.empty()) dir = ".";
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return;  // a folder that takes no locks: saved unlocked
        if (std::chrono::steady_clock::now() > giveUp) {
            error_ = "another copy of the game kept " + dir.string() + " locked for over " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockPatience).count()) + " s";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
