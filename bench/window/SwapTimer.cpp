// Preloaded into a program (LD_PRELOAD) to time its frames from outside: every SDL_GL_SwapWindow and
// every SDL_RenderPresent (how a program drawing through SDL's renderer shows a frame; SDL swaps
// inside it, out of the hook's reach) is passed on and its moment kept, so the game and a peer are
// timed alike; at exit the figures are written to the file in SWAP_TIMER_OUT
// (or stderr). SWAP_TIMER_T0 (nanoseconds of CLOCK_REALTIME, taken just before the program
// started) gives the time to the first shown frame. SWAP_TIMER_SECONDS ends the program that many
// seconds after its first shown frame, figures written, for a program that has no run length of its
// own and no way to be asked to quit but its window.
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

    bool written = false;

    ~Timer() { Write(); }

    void Write() {
        if (written) return;
        written = true;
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

void Shown() {
    Timer& timer = TheTimer();
    if (timer.swaps.empty()) timer.firstSwapRealtime = Now(CLOCK_REALTIME);
    timer.swaps.push_back(Now(CLOCK_MONOTONIC));
    static const double limit = std::getenv("SWAP_TIMER_SECONDS") ? std::atof(std::getenv("SWAP_TIMER_SECONDS")) : 0;
    if (limit > 0 && static_cast<double>(timer.swaps.back() - timer.swaps.front()) / 1e9 >= limit) {
        timer.Write();
        std::_Exit(0);  // its own shutdown is not what is measured
    }
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    Shown();
}

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    Shown();
}
