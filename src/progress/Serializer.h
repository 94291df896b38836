#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// How a stored type becomes an [MS-NRBF] stream and back; specialised next to each stored type with
//   static std::string Write(const T& data);
//   static std::shared_ptr<T> Read(std::string_view bytes, std::string& error);
// Read yields null with `error` empty for a well-formed stream whose root is not a T, and null with
// `error` set when the bytes do not read.
template <class T>
struct NrbfCodec;

// What a load found in the file.
enum class LoadOutcome {
    Read,        // the record
    Missing,     // no file: a first run
    Foreign,     // a well-formed stream of something else
    Damaged,     // bytes that do not read as a stream
    Unreadable,  // a file that is there but cannot be read: it must be left as it is
};

namespace serializer_detail {
struct StreamFile {
    LoadOutcome outcome = LoadOutcome::Missing;  // Read here means only that the bytes are there
    std::string bytes;
    std::string error;
};
// Reads the file (at most what a stream may hold, plus one byte).
StreamFile ReadStreamFile(const std::filesystem::path& filename);
// Replaces the file atomically (temporary file in the same folder, flush, rename) with the stream
// that `make` returns from what the file holds at that moment, read under the lock of its folder
// (engine::FolderLock), so that no save of another copy of the game falls between the read and the
// write. `make` is given the bytes of the stream there, or null when there is none or when
// `isRecord` refuses it: such a damaged file is kept aside (filename.damaged, or the next free
// numbered copy) before the new one replaces it. A file that is there but cannot be read is never
// replaced. Throws std::runtime_error, leaving the old file as it was, on failure. Returns where a
// damaged file was kept (empty when none was).
std::filesystem::path ReplaceStreamFile(const std::filesystem::path& filename,
                                        const std::function<bool(std::string_view existing)>& isRecord,
                                        const std::function<std::string(const std::string* existing)>& make);
// Logs why the file could not be read, once for the same trouble with the same file; an empty
// error (the file read, or is missing) forgets what was said of it.
void LogLoadError(const std::filesystem::path& filename, const std::string& error);
}  // namespace serializer_detail

// A stateless utility that saves and loads one record as a binary stream.
class Serializer {
public:
    Serializer() = default;

    // Writes `data` as one stream to `filename`. Errors are not caught: they reach the caller.
    template <class T>
    static void Save(const std::filesystem::path& filename, const T& data) {
        serializer_detail::ReplaceStreamFile(
            filename,
            [](std::string_view existing) {
                std::string error;
                return NrbfCodec<T>::Read(existing, error) != nullptr;
            },
            [&data](const std::string*) { return NrbfCodec<T>::Write(data); });
    }

    // Null, silently, when the file does not exist or holds a stream of another type; null, with the
    // error's message in the log, when it cannot be opened or read. `outcome` tells which.
    template <class T>
    static std::shared_ptr<T> Load(const std::filesystem::path& filename, LoadOutcome* outcome = nullptr) {
        LoadOutcome found = LoadOutcome::Damaged;
        std::string error;
        std::shared_ptr<T> data;
        try {
            serializer_detail::StreamFile file = serializer_detail::ReadStreamFile(filename);
            found = file.outcome;
            error = file.error;
            if (found == LoadOutcome::Read) {
                data = NrbfCodec<T>::Read(file.bytes, error);
                if (!data) found = error.empty() ? LoadOutcome::Foreign : LoadOutcome::Damaged;
            }
        } catch (const std::exception& e) {
            data = nullptr;
            found = LoadOutcome::Damaged;
            error = e.what();
        }
        serializer_detail::LogLoadError(filename, error);
        if (outcome) *outcome = found;
        return data;
    }
};
