#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/RunReport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AtomicFile.h"
#include "support/TempDir.h"

// The sandbox shows the whole path: content, physics, a trigger and the preference store.
TEST(SandboxRunTest, TheBoxFallsThroughTheZoneAndTheCountIsStored) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("sandbox");
    Options options;
    options.headless = true;
    options.scene = "Sandbox";
    options.dataDir = dir.path().string();
    options.seed = 1;
    {
        Game game(options);
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
        auto report = BuildRunReport(game.world());
        EXPECT_EQ(report["scene"], "Sandbox");
        EXPECT_EQ(report["frames"], 300);
        EXPECT_NEAR(report["player"]["y"].get<double>(), 0.5, 0.05);  // resting on the ground
        EXPECT_EQ(report["preferences"]["SandboxEntries"], 1);
    }
    // Written through: on disk when the game is gone.
    auto stored = engine::ReadWholeFile(dir / "prefs.json");
    ASSERT_TRUE(stored);
    EXPECT_EQ(nlohmann::json::parse(*stored)["SandboxEntries"], 1);
}

// The animation sandbox is made of content only: every emitter and animator in it must load and run.
TEST(SandboxRunTest, TheAnimationSandboxPlaysItsEmittersAndAnimators) {
    engine::Log::SetEcho(false);
    test_support::TempDir dir("animsandbox");
    Options options;
    options.headless = true;
    options.scene = "AnimSandbox";
    options.dataDir = dir.path().string();
    options.seed = 1;
    {
        Game game(options);
        engine::World& world = game.world();
        auto* panel = world.Find("Panel");
        auto* bone = world.Find("Bone")->GetComponent<engine::Animator>();
        ASSERT_NE(panel, nullptr);
        EXPECT_LT(panel->transform().localScale().x, 1);  // opening
        engine::Time::SetTimeScale(0);                    // the panel opens on real time all the same
        bool bounced = false;
        for (int i = 0; i < 90; ++i) {
            ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
            bounced = bounced || bone->currentState() == "Bounce";
        }
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
        EXPECT_FALSE(bounced);  // the bone waits on game time
        engine::Time::SetTimeScale(1);
        for (int i = 0; i < 90; ++i) {
            ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
            bounced = bounced || bone->currentState() == "Bounce";
        }
        EXPECT_TRUE(bounced);  // its own event set its trigger
        for (const char* name : {"Fireworks", "Snow", "Spray"}) {
            auto* emitter = world.Find(name)->GetComponent<engine::ParticleSystem>();
            EXPECT_TRUE(emitter->isPlaying()) << name;
            EXPECT_GT(emitter->particleCount(), 0u) << name;
        }
        EXPECT_FALSE(engine::Log::Contains("Resource not found")) << "a picture of the sandbox is missing";
    }
}
