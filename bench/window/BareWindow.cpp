// The least a game in a window can be: SDL2 opens a 1280x720 window with the game's GL ES 2.0
// context (or desktop GL 2.1 where ES is missing), clears it and shows one frame, then shows cleared
// frames until SECONDS have passed. What the game costs beyond this is the game's own: its start
// to the first shown frame, and its resident memory (bench/window/against_peers.sh).
// With --draw it also draws one small picture over the window with one shader program each frame:
// the least any program that draws with shaders holds (on a software GPU, the shader compiler and
// the code it runs are most of what a game holds beyond the bare window).
//   bare_window [SECONDS] [--draw]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

GLuint Stage(GLenum kind, const char* text) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// One program sampling one 64x64 picture, blended over a quad that covers the window.
void PrepareDrawing() {
    const char* vertex =
        "attribute vec2 position;\n"
        "varying vec2 uv;\n"
        "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const char* fragment =
        "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
        "varying vec2 uv;\n"
        "uniform sampler2D picture;\n"
        "void main() { gl_FragColor = texture2D(picture, uv); }\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, Stage(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Stage(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? 160 : i % 251);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    const bool draw = argc > 2 && std::strcmp(argv[2], "--draw") == 0;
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
    if (draw) PrepareDrawing();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 end = start + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    for (bool first = true; first || SDL_GetPerformanceCounter() < end; first = false) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.45f, 0.7f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (draw) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        if (!first) SDL_Delay(16);  // a shown window, not a busy loop
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
