#pragma once
#include <string>

namespace engine {

#if defined(__ANDROID__)
// Asks Android's package manager, through the activity that hosts the game, whether an app with
// exactly this package name is installed. Only Android builds have it.
bool AndroidPackageInstalled(const std::string& packageName);
#endif

}  // namespace engine
