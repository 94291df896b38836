#include <chrono>
#include <thread>

#include "platform/runtime/PlatformParts.h"

namespace engine {

int Platform::Run(std::function<bool()> frame, std::function<int()> end) {
    while (frame()) {
    }
    return end();
}

void KeepFrameRate(Platform::Parts& parts) {
    if (parts.uncapped) return;
    // The frame rate the game asks for (60 unless it asks otherwise); a window without vsync (a
    // virtual display, a driver that ignores it) would otherwise run as fast as it can.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Platform::FixedFrameTime()));
    const auto now = std::chrono::steady_clock::now();
    auto& due = parts.nextFrame;
    if (due.time_since_epoch().count() == 0 || now > due + period) due = now;  // first frame, or fell behind
    due += period;
    if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace engine
