#pragma once
#include <string>

namespace parents {

// Opens the link the build names `name` through the application service. A name the build leaves
// empty opens nothing and says so in the log.
void OpenLinkSetting(const char* name);
// Opens `url`, or logs `what` has no link when it is empty.
void OpenLink(const std::string& url, const std::string& what);

}  // namespace parents
