#pragma once
#include <filesystem>

namespace engine {

// The services keep their state for the whole process; a new game (or a test standing for one)
// starts them afresh, as the program does: preferences read from `dataFolder`/prefs.json (an empty
// store in memory when no folder is given), `dataFolder` as the persistent data path, no usage
// events reported and none going anywhere, no link opened and the system's opener back, the
// platform's own answer on installed apps, no resource cached or missed, no quit asked and no
// frame rate set. The links the build names are content and stay.
void ResetServices(const std::filesystem::path& dataFolder = {});

}  // namespace engine
