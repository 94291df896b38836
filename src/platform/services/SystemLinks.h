#pragma once
#include "platform/services/Application.h"

namespace engine {

// The system's way to open a link: its browser on the desktop, a new tab of its own in a browser.
LinkOpener& SystemLinks();

}  // namespace engine
