// Preloaded into the game (LD_PRELOAD) to time its frames from outside: every SDL_GL_SwapWindow is
// passed on and its moment kept; at exit the figures are written to the file in SWAP_TIMER_OUT
// (or stderr). SWAP_TIMER_T0 (nanoseconds of CLOCK_REALTIME, taken just before the program
// started) gives the time to the first shown frame.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

long long Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Timer {
    std::vector<long long> swaps;  // CLOCK_MONOTONIC
    long long firstSwapRealtime = 0;

    ~Timer() {
        FILE* out = stderr;
        if (const char* file = std::getenv("SWAP_TIMER_OUT")) out = std::fopen(file, "w");
        if (!out) return;
        std::fprintf(out, "frames %zu\n", swaps.size());
        if (const char* t0 = std::getenv("SWAP_TIMER_T0"); t0 && firstSwapRealtime)
            std::fprintf(out, "first_frame_ms %.2f\n", static_cast<double>(firstSwapRealtime - std::atoll(t0)) / 1e6);
        // The first second is the level starting (pictures uploaded, the camera settling).
        std::vector<double> gaps;
        for (size_t i = 61; i < swaps.size(); ++i) gaps.push_back(static_cast<double>(swaps[i] - swaps[i - 1]) / 1e6);
        if (!gaps.empty()) {
            std::sort(gaps.begin(), gaps.end());
            double sum = 0;
            for (double g : gaps) sum += g;
            std::fprintf(out, "frame_ms_median %.2f\nframe_ms_mean %.2f\nframe_ms_p90 %.2f\n", gaps[gaps.size() / 2],
                         sum / static_cast<double>(gaps.size()), gaps[gaps.size() * 9 / 10]);
        }
        if (out != stderr) std::fclose(out);
    }
};

Timer& TheTimer() {
    static Timer timer;
    return timer;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    Timer& timer = TheTimer();
    if (timer.swaps.empty()) timer.firstSwapRealtime = Now(CLOCK_REALTIME);
    timer.swaps.push_back(Now(CLOCK_MONOTONIC));
}
