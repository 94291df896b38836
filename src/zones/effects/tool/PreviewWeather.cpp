// Draws a sunny test picture through each weather pass and writes one PNG per look, for tuning
// the shaders by eye:  preview_weather <out-dir> [seconds=2]
// Runs offscreen (SDL's offscreen video driver), no display needed.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/services/Resources.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"
#include "zones/effects/WeatherNoise.h"

using namespace engine;

namespace {

// The window and the Screen size both come from these, so the two agree.
constexpr int kWidth = 1280, kHeight = 720;

// Sky, sun, hills, a road and a red truck: the colours a level shows.
std::shared_ptr<Texture> SunnyPicture() {
    // Half the window each way and so the same 16:9 shape: fitted to the view's height, the
    // picture fills its width too.
    const int w = 640, h = 360;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);  // y from the top
            // Later tests overwrite the colour of earlier ones, so their order is the depth: sky,
            // sun, hills, road, truck, wheels.
            float r = 0.45f + 0.35f * fy / h, g = 0.72f + 0.2f * fy / h, b = 0.97f;
            if (std::hypot(fx - 520, fy - 70) < 36) r = 1.0f, g = 0.88f, b = 0.3f;
            // The two waves add at most 37, so the hill line stays between rows 183 and 257, above
            // the road that starts past row 300.
            float hill = 220 + 25 * std::sin(fx * 0.018f) + 12 * std::sin(fx * 0.051f + 1.3f);
            if (fy > hill) r = 0.35f, g = 0.72f, b = 0.3f;
            if (fy > 300) r = 0.62f, g = 0.45f, b = 0.28f;
            bool body = fx > 250 && fx < 370 && fy > 240 && fy < 285;
            // The cab ends on row 240 and the body starts just past it, so no gap shows between
            // them.
            bool cab = fx > 320 && fx < 360 && fy > 215 && fy <= 240;
            if (body || cab) r = 0.9f, g = 0.2f, b = 0.2f;
            if (std::hypot(fx - 275, fy - 292) < 18 || std::hypot(fx - 345, fy - 292) < 18) r = g = b = 0.12f;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(r * 255), p[1] = static_cast<uint8_t>(g * 255), p[2] = static_cast<uint8_t>(b * 255), p[3] = 255;
        }
    return Texture::FromPixels(w, h, std::move(px));
}

// The name becomes the PNG's file name; `place` puts the look's pass, if it has one, on the
// camera.
struct Look {
    std::string name;
    std::function<void(GameObject& camera)> place;
};

// Hands back the pass by reference, so a look can change a single field after the shader is set,
// as in `.Density = 5`.
template <class T>
T& Pass(GameObject& camera, const char* shader) {
    auto& pass = camera.AddComponent<T>();
    pass.Shader = Resources::Load<Shader>(shader);
    // Compiled only for passes with a Noise member, the sandstorm and both rains; the plain fog
    // and the snow have none.
    if constexpr (requires { pass.Noise; }) pass.Noise = WeatherNoise::Load();
    return pass;
}

}  // namespace

// Renders the looks one after another, stopping at the first screenshot that fails. Exit code 2
// means the folder argument is missing, 1 that the window or a screenshot failed.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: preview_weather <out-dir> [seconds]\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    // Text that is not a number gives 0, and then no frames are asked for before the screenshot.
    float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 2.0f;
    std::filesystem::create_directories(out);
    // The environment has to be ready before Window::Open, since SDL chooses its video driver when
    // it starts. XDG_RUNTIME_DIR is replaced whatever it held, while an SDL_VIDEODRIVER already
    // set is kept (last argument 0).
    auto runtime = std::filesystem::temp_directory_path() / "bonerally-preview";
    std::filesystem::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);

    WindowSettings settings;
    settings.offscreen = true;
    settings.width = kWidth;
    settings.height = kHeight;
    // Declared outside the try block because the loop below still draws with its device.
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(settings);
    } catch (const GraphicsError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    Screen::SetSize(kWidth, kHeight);

    // "none" is the bare picture to compare the others with. The thick and heavy looks raise
    // Density to 5, and the light snow and the blizzard take 1 and 50, the ends of the designed
    // range.
    const std::vector<Look> looks = {
        {"none", [](GameObject&) {}},
        {"fog", [](GameObject& c) { Pass<D2FogsPE>(c, "D2Fogs"); }},
        {"fog_thick", [](GameObject& c) { Pass<D2FogsPE>(c, "D2Fogs").Density = 5; }},
        {"sandstorm", [](GameObject& c) { Pass<D2FogsNoiseTexPE>(c, "D2FogsNoiseTex"); }},
        {"sandstorm_thick", [](GameObject& c) { Pass<D2FogsNoiseTexPE>(c, "D2FogsNoiseTex").Density = 5; }},
        {"rain", [](GameObject& c) { Pass<D2RainsPE>(c, "D2Rains"); }},
        {"rain_heavy", [](GameObject& c) { Pass<D2RainsPE>(c, "D2Rains").Density = 5; }},
        {"rain_fast", [](GameObject& c) { Pass<D2RainsFastPE>(c, "D2RainsFast"); }},
        {"snow", [](GameObject& c) { Pass<D2SnowsPE>(c, "D2Snows"); }},
        {"snow_light", [](GameObject& c) { Pass<D2SnowsPE>(c, "D2Snows").ParticleMultiplier = 1; }},
        {"snow_blizzard", [](GameObject& c) { Pass<D2SnowsPE>(c, "D2Snows").ParticleMultiplier = 50; }},
    };
    for (const Look& look : looks) {
        // Each look gets its own world, so no pass carries over into the next. The renderer is
        // declared after the world it refers to and is therefore destroyed before it.
        World world;
        Renderer renderer(world, window->device());
        auto& cameraObject = world.CreateGameObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Camera>();
        Vector2 lo, hi;
        camera.VisibleRect(lo, hi);
        auto picture = SunnyPicture();
        auto& backdrop = world.CreateGameObject("Picture").AddComponent<SpriteRenderer>();
        // Pixels per unit: 360 rows over a view 10 units high would give 36, making the picture
        // exactly as tall as the view.
        backdrop.sprite = Sprite::Create(picture, {0.5f, 0.5f}, static_cast<float>(picture->height()) / (hi.y - lo.y));
        look.place(cameraObject);
        // Two seconds make 120 steps of 1/60 s, so the weather's age in the picture does not
        // depend on how fast the machine draws.
        world.RunFrames(static_cast<int>(seconds * 60), 1 / 60.0f);
        auto file = out / (look.name + ".png");
        if (!renderer.Screenshot(file)) return 1;
        std::cout << file.string() << "\n";
    }
    return 0;
}
