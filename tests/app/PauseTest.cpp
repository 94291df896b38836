/*
 * Runs a level for a second, pauses it with the truck in motion, plays two more seconds of frames
 * and then resumes. The truck's position and the game clock are compared across the pause, while a
 * component placed in the same world records the notices it is sent.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TempDir.h"

namespace {
struct PauseListener : engine::Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

// Going to the background (or losing focus) stops the level's game time and tells the components.
TEST(PauseTest, BackgroundStopsGameTimeUntilTheGameComesBack) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("pause");
    Options options;
    options.headless = true;
    options.scene = "Usa1";
    options.dataDir = dir.path().string();
    {
        Game game(options);
        auto& listener = game.world().CreateGameObject("listener").AddComponent<PauseListener>();
        for (int i = 0; i < 60; ++i) game.Frame(Game::FixedFrameTime());
        engine::GameObject* truck = game.world().FindWithTag("Player");
        ASSERT_NE(truck, nullptr);

        truck->GetComponent<engine::Rigidbody2D>()->SetVelocity({6, 3});  // it would move on its own
        game.Pause(true);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        // Taken after the pause, as the reference for the 120 frames below. At 6 units a second, a
        // truck that was not stopped would cover about 12 units in those two seconds, so the exact
        // comparison leaves no doubt.
        engine::Vector3 before = truck->transform().position();
        double gameTime = engine::Time::time();
        for (int i = 0; i < 120; ++i) game.Frame(Game::FixedFrameTime());
        EXPECT_EQ(truck->transform().position(), before);
        EXPECT_EQ(engine::Time::time(), gameTime);

        game.Pause(false);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        // The whole list is compared, so a notice sent twice or in the wrong order fails as well.
        EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
        game.Frame(Game::FixedFrameTime());
        game.Frame(Game::FixedFrameTime());
        EXPECT_NE(truck->transform().position(), before);
    }
}
