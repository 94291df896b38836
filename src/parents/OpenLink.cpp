/*
 * Both functions end in one check: an empty address is logged under the caller's description, any
 * other goes to the application service.
 */
#include "parents/OpenLink.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"

using namespace engine;

namespace parents {

void OpenLink(const std::string& url, const std::string& what) {
    if (url.empty()) Log::Write("No link set for " + what + "; nothing is opened");
    else Application::OpenURL(url);
}

void OpenLinkSetting(const char* name) { OpenLink(Application::LinkSetting(name), std::string("the link setting '") + name + "'"); }

}  // namespace parents
