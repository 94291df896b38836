#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one: the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the old one. Returns false (and leaves the old file) on any failure; `error`
// then says why. A writer holds a lock on its temporary file until it is done, so that another
// writer of the same file, clearing what killed writers left behind, never takes it away.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Whether a replacement is also flushed to the disk (the new file before the rename, its folder
// after): on by default, so a save outlives a power cut. A headless run (the tests and tools that
// drive levels) turns it off, as nothing of its files must outlive the machine: they are still
// replaced whole by the rename, so a run killed at any moment leaves the old file or the new.
void SetFlushToDisk(bool flush);

// Told of every replacement by WriteFileAtomically: before anything of it is written (`done`
// false) and once the new file is in place (`done` true, not called when the write failed). For
// tools that check what a crash at any moment of a save leaves; nullptr removes it.
using FileWriteObserver = std::function<void(const std::filesystem::path& path, std::string_view bytes, bool done)>;
void SetFileWriteObserver(FileWriteObserver observer);

// What reading a whole file found: its bytes, that there is no such file (a first run), or that it
// is there but cannot be read (and why): such a file must be left as it is.
struct FileContents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    std::string bytes;
    std::string error;
};
// At most `limit` bytes are read (ask for one more than you accept to tell a longer file).
FileContents ReadFileContents(const std::filesystem::path& path,
                              std::size_t limit = std::numeric_limits<std::size_t>::max());

// The bytes of a file that reads; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a damaged file out of the way of the good one that replaces it, to `path` + ".damaged"
// (over an older one). True when it is moved, or no longer there.
bool KeepAside(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
