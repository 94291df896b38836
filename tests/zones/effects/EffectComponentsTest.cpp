/*
 * Builds small camera scenes from JSON text and checks the fields of the five weather components
 * that come out of the loader. One test gives values in the scene and expects them on the
 * components. The other names only the types and expects the defaults. Both go through the same
 * fixture, which registers the component types once, clears the log and hands back the camera
 * object. Nothing is drawn here: shaders and textures are checked only as loaded objects.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>

#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"
#include "zones/effects/EffectComponents.h"

using namespace engine;
using nlohmann::json;

namespace {

class EffectComponentsTest : public ::testing::Test {
protected:
    // Runs once before the first test, since the scenes refer to the components by type name.
    static void SetUpTestSuite() { RegisterEffectComponents(); }
    void SetUp() override {
        // The log is static and outlives a test, so lines left by an earlier one would fail the
        // empty-log check below.
        Log::SetEcho(false);
        Log::Clear();
    }
    // Takes the text of a JSON array and wraps it in a scene with one object. The returned
    // reference points into the fixture's world, so it is good for the length of the test. The
    // check is an EXPECT because ASSERT can only be used in functions that return void.
    GameObject& Build(const char* components) {
        auto scene = json::parse(std::string(R"({"objects": [{"name": "Main Camera", "components": )") + components + "}]}");
        ContentLoader::BuildScene(world, scene, "Weather.json");
        GameObject* camera = world.Find("Main Camera");
        EXPECT_NE(camera, nullptr);
        return *camera;
    }
    // Googletest makes a new fixture object for each test, so components added in one test are not
    // there in the next.
    World world;
};

TEST_F(EffectComponentsTest, SceneSetsEveryPassOnTheCamera) {
    // The fast rain comes first: the rain zone's lookup of D2RainsPE must not find it.
    GameObject& camera = Build(R"([
      {"type": "D2RainsFastPE", "enabled": false, "Shader": "D2RainsFast", "Noise": "Noise/Weather", "Density": 0.5},
      {"type": "D2RainsPE", "Shader": "D2Rains", "Noise": "Noise/Weather", "Color": [0.8, 0.9, 1, 0.5],
       "Density": 3, "Speed": 0.2, "Exposure": 4, "Direction": -0.1},
      {"type": "D2SnowsPE", "Shader": "D2Snows", "Color": [0.9, 0.95, 1], "ParticleMultiplier": 25, "Speed": 2,
       "Direction": -0.5, "Zoom": 3},
      {"type": "D2FogsPE", "Shader": "D2Fogs", "Size": 2, "HorizontalSpeed": -0.1, "VerticalSpeed": 0.05, "Density": 4},
      {"type": "D2FogsNoiseTexPE", "Shader": "D2FogsNoiseTex", "Noise": "Noise/Weather", "Color": "#ffe0b0",
       "Size": 0.5, "HorizontalSpeed": 1.5, "VerticalSpeed": -0.2, "Density": 5}
    ])");
    // The message reads the first log line, which is fine on an empty log too: the streamed part
    // is evaluated only when the check fails.
    ASSERT_TRUE(Log::Lines().empty()) << Log::Lines().front();

    auto* rain = camera.GetComponent<D2RainsPE>();
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(rain->Shader, nullptr);
    EXPECT_EQ(rain->Shader->name(), "D2Rains");
    ASSERT_NE(rain->Noise, nullptr);
    EXPECT_TRUE(rain->Noise->settings().repeat) << "the streaks scroll, so the noise wraps";
    EXPECT_EQ(rain->Color, (Color{0.8f, 0.9f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(rain->Density, 3);
    EXPECT_FLOAT_EQ(rain->Speed, 0.2f);
    EXPECT_FLOAT_EQ(rain->Exposure, 4);
    EXPECT_FLOAT_EQ(rain->Direction, -0.1f);

    auto* fast = camera.GetComponent<D2RainsFastPE>();
    ASSERT_NE(fast, nullptr);
    EXPECT_FALSE(fast->enabled());
    EXPECT_EQ(fast->Shader->name(), "D2RainsFast");
    // Compares the pointers, not the pixels: two components that name the same path must share one
    // loaded texture.
    EXPECT_EQ(fast->Noise, rain->Noise) << "one noise texture for all";
    EXPECT_FLOAT_EQ(fast->Density, 0.5f);

    auto* snow = camera.GetComponent<D2SnowsPE>();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->Shader->name(), "D2Snows");
    // The scene gives three numbers for this colour, so the alpha must come out as 1.
    EXPECT_EQ(snow->Color, (Color{0.9f, 0.95f, 1, 1}));
    EXPECT_FLOAT_EQ(snow->ParticleMultiplier, 25);
    EXPECT_FLOAT_EQ(snow->Speed, 2);
    EXPECT_FLOAT_EQ(snow->Direction, -0.5f);
    EXPECT_FLOAT_EQ(snow->Zoom, 3);

    auto* fog = camera.GetComponent<D2FogsPE>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->Shader->name(), "D2Fogs");
    EXPECT_FLOAT_EQ(fog->Size, 2);
    EXPECT_FLOAT_EQ(fog->HorizontalSpeed, -0.1f);
    EXPECT_FLOAT_EQ(fog->VerticalSpeed, 0.05f);
    EXPECT_FLOAT_EQ(fog->Density, 4);

    auto* sand = camera.GetComponent<D2FogsNoiseTexPE>();
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->Shader->name(), "D2FogsNoiseTex");
    EXPECT_EQ(sand->Noise, rain->Noise);
    // The hex form is split into bytes: ff is 255 and gives 1, e0 is 224, b0 is 176. With no
    // fourth pair the alpha is 1.
    EXPECT_EQ(sand->Color, (Color{1, 224 / 255.0f, 176 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(sand->Size, 0.5f);
    EXPECT_FLOAT_EQ(sand->HorizontalSpeed, 1.5f);
    EXPECT_FLOAT_EQ(sand->VerticalSpeed, -0.2f);
    EXPECT_FLOAT_EQ(sand->Density, 5);
}

TEST_F(EffectComponentsTest, WhatTheSceneLeavesOutKeepsTheGamesDefaults) {
    GameObject& camera = Build(R"([{"type": "D2FogsPE"}, {"type": "D2FogsNoiseTexPE"}, {"type": "D2RainsPE"},
                                   {"type": "D2RainsFastPE"}, {"type": "D2SnowsPE"}])");
    constexpr Color white{1, 1, 1, 1};
    auto* fog = camera.GetComponent<D2FogsPE>();
    auto* sand = camera.GetComponent<D2FogsNoiseTexPE>();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(sand, nullptr);
    // The two fogs are read into tuples of the same type, so one loop can hold them to the same
    // defaults. A field whose type differed between them would stop this from compiling.
    for (auto [color, size, horizontal, vertical, density, shader] :
         {std::tuple{fog->Color, fog->Size, fog->HorizontalSpeed, fog->VerticalSpeed, fog->Density, fog->Shader},
          std::tuple{sand->Color, sand->Size, sand->HorizontalSpeed, sand->VerticalSpeed, sand->Density, sand->Shader}}) {
        EXPECT_EQ(color, white);
        EXPECT_FLOAT_EQ(size, 1);
        EXPECT_FLOAT_EQ(horizontal, 0.2f);
        EXPECT_FLOAT_EQ(vertical, 0);
        EXPECT_FLOAT_EQ(density, 2);
        EXPECT_EQ(shader, nullptr);
    }
    // Checked outside the loop because only this fog is given a noise texture in these tests.
    EXPECT_EQ(sand->Noise, nullptr);
    // The casts give both rains their common base type, which the list needs. A missing component
    // stays null through the cast and is caught by the first check in the loop.
    for (const RainEffect* rain : {static_cast<const RainEffect*>(camera.GetComponent<D2RainsPE>()),
                                   static_cast<const RainEffect*>(camera.GetComponent<D2RainsFastPE>())}) {
        ASSERT_NE(rain, nullptr);
        EXPECT_EQ(rain->Color, white);
        EXPECT_EQ(rain->Noise, nullptr);
        EXPECT_FLOAT_EQ(rain->Density, 1.4f);
        EXPECT_FLOAT_EQ(rain->Speed, 0.1f);
        EXPECT_FLOAT_EQ(rain->Exposure, 5);
        EXPECT_FLOAT_EQ(rain->Direction, -0.32f);
        EXPECT_EQ(rain->Shader, nullptr);
    }
    auto* snow = camera.GetComponent<D2SnowsPE>();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->Color, white);
    EXPECT_FLOAT_EQ(snow->ParticleMultiplier, 10);
    EXPECT_FLOAT_EQ(snow->Speed, 4);
    EXPECT_FLOAT_EQ(snow->Direction, 0.2f);
    EXPECT_FLOAT_EQ(snow->Zoom, 1.2f);
    EXPECT_EQ(snow->Shader, nullptr);
}

}  // namespace
