#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "support/TempDir.h"

// On wide phones and on 4:3 tablets alike, the camera keeps the driving truck in view, left of
// centre so the road ahead shows.
TEST(FramingTest, TheTruckStaysWellInViewOnWideAndNarrowScreens) {
    engine::Log::SetEcho(false);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2340, 1080}}) {
        test_support::TempDir dir("framing");
        Options options;
        options.headless = true;
        options.scene = "Usa1";
        options.dataDir = dir.path().string();
        options.inputScript = dir.Write("gas.json", R"([{"at": 0.5, "press": "ui:GasPedal"}])").string();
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
    }
}
