/*
 * Reads stream files and replaces them under a folder lock, leaving the meaning of the bytes to
 * the callbacks it is given. A replacement goes through lock, read, make, setting aside and atomic
 * write, in that order, and a failure to lock, read, set aside or write throws. LogLoadError keeps
 * its own memory of past messages for the loading side.
 */
#include "progress/Serializer.h"

#include <map>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "progress/NrbfReader.h"

namespace serializer_detail {

StreamFile ReadStreamFile(const std::filesystem::path& filename) {
    // The extra byte lets the parser tell a stream that runs past the limit from one that ends
    // exactly on it.
    engine::FileContents contents = engine::ReadFileContents(filename, nrbf::kMaxStreamBytes + 1);
    StreamFile file;
    switch (contents.state) {
        case engine::FileContents::State::Missing: file.outcome = LoadOutcome::Missing; break;
        case engine::FileContents::State::Unreadable: file.outcome = LoadOutcome::Unreadable; break;
        case engine::FileContents::State::Read: file.outcome = LoadOutcome::Read; break;
    }
    file.bytes = std::move(contents.bytes);
    file.error = std::move(contents.error);
    return file;
}

std::filesystem::path ReplaceStreamFile(const std::filesystem::path& filename, const std::function<bool(std::string_view)>& isRecord,
                                        const std::function<std::string(const std::string*)>& make) {
    engine::FolderLock lock(filename);
    if (!lock.ok()) throw std::runtime_error(filename.string() + ": " + lock.error());
    StreamFile existing = ReadStreamFile(filename);
    if (existing.outcome == LoadOutcome::Unreadable)
        throw std::runtime_error(filename.string() + ": " + existing.error + "; it is kept as it is and not replaced");
    const bool read = existing.outcome == LoadOutcome::Read, record = read && isRecord(existing.bytes);
    // The new bytes are made before the old file is moved, so when make throws, a damaged file is
    // still in its place.
    const std::string bytes = make(record ? &existing.bytes : nullptr);
    std::string error;
    std::filesystem::path aside;
    if (read && !record) {
        if (!engine::KeepAside(filename, &error, &aside)) throw std::runtime_error(error);
        engine::Log::Write("Kept the damaged " + filename.string() + " aside as " + aside.filename().string());
    }
    if (!engine::WriteFileAtomically(filename, bytes, &error)) throw std::runtime_error(error);
    return aside;
}

void LogLoadError(const std::filesystem::path& filename, const std::string& error) {
    // Each menu reads the file again: the same trouble with the same file is said once, until the
    // file reads or its trouble changes.
    static std::map<std::string, std::string> said;
    // The first lookup creates an empty entry. Errors A, A, none, A are logged twice: the second
    // is a repeat, and the empty one clears the entry, so the last counts as new.
    std::string& last = said[filename.string()];
    if (error.empty() || error == last) {
        last = error;
        return;
    }
    last = error;
    engine::Log::Write("Cannot read " + filename.string() + ": " + error);
}

}  // namespace serializer_detail
