#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/services/SystemLinks.h"

namespace engine {
namespace {
// Hands links to the system. SDL reports success even with no opener installed, so the result is
// only logged, never shown to a child.
class DesktopLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Write("Could not open link " + url + ": " + SDL_GetError());
    }
};
}  // namespace

LinkOpener& SystemLinks() {
    static DesktopLinkOpener opener;
    return opener;
}

}  // namespace engine
