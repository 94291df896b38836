#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Every file the game writes goes through here (preferences, progress, the usage-event log,
// screenshots, and a damaged file kept aside): each change ends in one rename into place
// (MoveIntoPlace in AtomicFile.cpp), the one place a port adds what its files' store needs.
//
// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one: the bytes go to a temporary file in the same folder, are flushed to disk, the temporary file
// is closed and renamed over the old one, and every one of those steps is checked. Returns false
// (and leaves the old file as it was, with no temporary beside it) on any failure; `error` then
// says why. Something at `path` that is not a file (a folder, a named pipe, a device, or a link to
// one of them) is never replaced. A writer holds a lock on its temporary file until it is done, so
// that another writer of the same file, clearing what killed writers left behind, never takes it
// away.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Whether a replacement is also flushed to the disk (the new file before the rename, its folder
// after): on by default, so a save outlives a power cut. A headless run (the tests and tools that
// drive levels) turns it off, as nothing of its files must outlive the machine: they are still
// replaced whole by the rename, so a run killed at any moment leaves the old file or the new.
void SetFlushToDisk(bool flush);

// Told of every replacement by WriteFileAtomically: before anything of it is written (`done`
// false) and once the new file is in place (`done` true, not called when the write failed). For
// tools that check what a crash at any moment of a save leaves; nullptr removes it. It is called on
// the thread that saves (preferences save on one of their own): set it while nothing is saved.
using FileWriteObserver = std::function<void(const std::filesystem::path& path, std::string_view bytes, bool done)>;
void SetFileWriteObserver(FileWriteObserver observer);

// What reading a whole file found: its bytes, that there is no such file (a first run; a link that
// leads nowhere counts as none), or that it is there but cannot be read, and why: such a file must
// be left as it is. Only a regular file (or a link to one) is read, and it is opened without
// waiting, so a named pipe, a device or a folder in its place is refused at once, never waited on.
struct FileContents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    std::string bytes;
    std::string error;
};
// Whether a symbolic link at the path itself is followed to its file, or refused as unreadable
// (for a file the game appends to, which must never lead elsewhere).
enum class Links { Follow, Refuse };
// At most `limit` bytes are read (ask for one more than you accept to tell a longer file).
FileContents ReadFileContents(const std::filesystem::path& path,
                              std::size_t limit = std::numeric_limits<std::size_t>::max(),
                              Links links = Links::Follow);

// The bytes of a file that reads; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a damaged file out of the way of the good one that replaces it: to `path` + ".damaged",
// or, when an earlier damaged copy is there, to the first free of `path` + ".2.damaged" ...
// ".5.damaged" (the last one is replaced once all are taken), so that the first copies, likely to
// hold the most, are kept. True when it is moved (`keptAs` then names where), or no longer there.
inline constexpr int kDamagedCopies = 5;
bool KeepAside(const std::filesystem::path& path, std::string* error = nullptr,
               std::filesystem::path* keptAs = nullptr);

// Held while a file of a folder is read, merged with what this copy of the game changed, and
// replaced. Every copy of the game (and `bonerally progress unlock`) takes it on the folder of the
// file it saves, so no copy writes over what another saved between its read and its write. It
// waits a few seconds at most for another copy; a folder that cannot be opened (missing, or a file)
// is not locked, and the write that follows fails on its own.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& fileInFolder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False only when another copy held the folder for too long; `error` then says so.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
