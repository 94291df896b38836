#pragma once
#include <filesystem>

#include "progress/LevelMap.h"

// Saves `levels` into the progress file without losing what it holds: under the lock of its folder,
// the levels passed in the file at that moment (by another copy of the game, or by `bonerally
// progress unlock`) are merged with these, and the merged record replaces the file. Levels only go
// from not passed to passed, so no copy ever loses another's. A damaged file is kept aside and
// replaced by these levels alone (`keptAside` then names where it went); one that cannot be read
// is left as it is. Returns the record written; throws std::runtime_error when nothing was written.
LevelMap SaveProgressFile(const std::filesystem::path& file, const LevelMap& levels,
                          std::filesystem::path* keptAside = nullptr);
