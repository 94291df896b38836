/*
 * Puts the process-wide services back to their starting state one by one, with the preferences
 * last.
 */
#include "platform/services/ServiceState.h"

#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveTrouble.h"
#include "platform/services/UsageEvents.h"

namespace engine {

void ResetServices(const std::filesystem::path& dataFolder) {
    Application::ResetQuit();
    Application::SetTargetFrameRate(-1);
    // With no folder the path becomes the working directory, though the preferences then have no
    // file at all.
    Application::SetPersistentDataPath(dataFolder.empty() ? std::filesystem::path(".") : dataFolder);
    Application::SetLinkOpener(nullptr);
    Application::ForgetOpenedLinks();
    Application::SetPackageQuery({});
    Application::SetPlatform({});
    UsageEvents::SetSink(nullptr);
    UsageEvents::ClearReported();
    Resources::Clear();
    SaveTrouble::Reset();
    // Either call first waits for a background save still under way to the former file.
    if (dataFolder.empty())
        PlayerPrefs::Close();
    else
        PlayerPrefs::Open(dataFolder / "prefs.json");
}

}  // namespace engine
