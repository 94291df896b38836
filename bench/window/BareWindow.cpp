// The least a game in a window can be: SDL2 opens a 1280x720 window with the game's GL ES 2.0
// context (or desktop GL 2.1 where ES is missing), clears it and shows one frame, then shows cleared
// frames until SECONDS have passed. What the game costs beyond this is the game's own: its start
// to the first shown frame, and its resident memory (bench/window/against_peers.sh).
//   bare_window [SECONDS]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const int kinds[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (const auto& kind : kinds) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind[2]);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (window && (context = SDL_GL_CreateContext(window))) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        std::fprintf(stderr, "bare_window: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 end = start + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    for (bool first = true; first || SDL_GetPerformanceCounter() < end; first = false) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.45f, 0.7f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (!first) SDL_Delay(16);  // a shown window, not a busy loop
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
