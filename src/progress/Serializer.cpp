/*
 * Moves raw record bytes between disk and the typed codecs. A load fetches the bytes here and the
 * header's template decodes them; a save first looks at the file it is about to replace. Nothing
 * here knows the record's type, so the caller passes in the test for it.
 */
#include "progress/Serializer.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "progress/NrbfReader.h"

namespace serializer_detail {

StreamFile ReadStreamFile(const std::filesystem::path& filename) {
    // The extra byte tells a file that is too long from one exactly at the limit.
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

void ReplaceStreamFile(const std::filesystem::path& filename, std::string_view bytes,
                       const std::function<bool(std::string_view)>& isRecord) {
    StreamFile existing = ReadStreamFile(filename);
    // Bytes that cannot be read cannot be judged, so the save ends before anything is moved or
    // written.
    if (existing.outcome == LoadOutcome::Unreadable)
        throw std::runtime_error(filename.string() + ": " + existing.error + "; it is kept as it is and not replaced");
    std::string error;
    // A well-formed stream of another type is refused too, and so is kept aside like a damaged
    // one. A missing file skips this step.
    if (existing.outcome == LoadOutcome::Read && !isRecord(existing.bytes)) {
        // Must succeed before the write below, which would otherwise replace the only copy.
        if (!engine::KeepAside(filename, &error)) throw std::runtime_error(error);
        engine::Log::Write("Kept the damaged " + filename.string() + " aside as " + filename.filename().string() + ".damaged");
    }
    if (!engine::WriteFileAtomically(filename, bytes, &error)) throw std::runtime_error(error);
}

void LogLoadError(const std::filesystem::path& filename, const std::string& error) {
    engine::Log::Write("Cannot read " + filename.string() + ": " + error);
}

}  // namespace serializer_detail
