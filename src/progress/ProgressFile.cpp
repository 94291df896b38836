/*
 * Parses the existing stream, merges the given levels into it and encodes the result inside
 * ReplaceStreamFile's callbacks, and so under its folder lock; a file that is not a UserData
 * record adds nothing to the merge.
 */
#include "progress/ProgressFile.h"

#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"
#include "progress/Serializer.h"

LevelMap SaveProgressFile(const std::filesystem::path& file, const LevelMap& levels, std::filesystem::path* keptAside) {
    LevelMap merged;
    std::filesystem::path aside = serializer_detail::ReplaceStreamFile(
        file, [](std::string_view existing) { return nrbf::ReadUserData(existing).ok(); },
        [&](const std::string* existing) {
            merged = existing ? nrbf::ReadUserData(*existing).levels : LevelMap{};
            merged.MergeFrom(levels);
            return nrbf::WriteUserData(merged);
        });
    if (keptAside) *keptAside = aside;
    return merged;
}
