#include <emscripten.h>

#include "platform/services/SystemLinks.h"

// A new tab that knows nothing of the game's: the page it shows can neither reach nor lead away
// the game's own tab.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

namespace engine {
namespace {
// The browser allows a new tab shortly after the tap that asked for it (the parental gate's right
// answer).
class BrowserLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override { OpenInNewTab(url.c_str()); }
};
}  // namespace

LinkOpener& SystemLinks() {
    static BrowserLinkOpener opener;
    return opener;
}

}  // namespace engine
