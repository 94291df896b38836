#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/PlayerPrefs.h"

// On wide phones and on 4:3 tablets alike, the camera keeps the driving truck in view, left of
// centre so the road ahead shows.
TEST(FramingTest, TheTruckStaysWellInViewOnWideAndNarrowScreens) {
    engine::Log::SetEcho(false);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2340, 1080}}) {
        auto dir = std::filesystem::temp_directory_path() / "bonerally-framing-test";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "gas.json") << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
        Options options;
        options.headless = true;
        options.scene = "Usa1";
        options.dataDir = dir.string();
        options.inputScript = (dir / "gas.json").string();
        options.width = width;
        options.height = height;
        {
            Game game(options);
            for (int frame = 1; frame <= 900; ++frame) {
                ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
                if (frame < 120) continue;  // the camera eases up from below at the start
                engine::GameObject* truck = game.world().FindWithTag("Player");
                ASSERT_NE(truck, nullptr);
                engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(truck->transform().position());
                float x = p.x / static_cast<float>(engine::Screen::width());
                float y = p.y / static_cast<float>(engine::Screen::height());
                ASSERT_TRUE(x > 0.1f && x < 0.5f && y > 0.2f && y < 0.8f)
                    << width << "x" << height << " frame " << frame << ": truck at " << x << ", " << y;
            }
        }
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
}
