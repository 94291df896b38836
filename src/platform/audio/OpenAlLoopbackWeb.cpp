// The browser's OpenAL (emscripten's, on Web Audio) plays to the speakers only: it has no
// loopback device to mix into memory.
#include "platform/audio/OpenAlBackend.h"

namespace engine {

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int, std::string* error) {
    if (error) *error = "this OpenAL has no loopback device";
    return nullptr;
}

bool OpenAlBackend::Render(float*, size_t) { return false; }

}  // namespace engine
