/*
 * Covers the parts of rendering that need no GL context: reading uniforms from shader text,
 * splitting one source into its two stages, and running frames on a device that makes no pictures.
 * The frame tests go through the real world, camera and renderer, then judge the result by the
 * renderer's counters, the properties a pass recorded and the log.
 */
#include <gtest/gtest.h>

#include "TestPasses.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlslUniforms.h"
#include "platform/render/NullDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderStages.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::test;

namespace {

TEST(GlslUniforms, DeclarationsAreReadFromTheText) {
    struct Case {
        const char* glsl;
        std::vector<UniformDeclaration> expected;
    };
    // The number is the array length, 0 for a plain uniform. Precision words are dropped, comments
    // are skipped, "uniform" must be a whole word (uniform_ish and uniformity do not count), and a
    // name declared twice is listed once.
    const Case cases[] = {
        {"uniform float _Density;", {{"float", "_Density", 0}}},
        {"uniform lowp vec4 _Color;\nuniform highp sampler2D _MainTex ;", {{"vec4", "_Color", 0}, {"sampler2D", "_MainTex", 0}}},
        {"uniform float a, b[3], c;", {{"float", "a", 0}, {"float", "b", 3}, {"float", "c", 0}}},
        {"uniform\n  mediump\n  float\n  _Speed\n;", {{"float", "_Speed", 0}}},
        {"// uniform float _Hidden;\n/* uniform float _Gone;\n */ uniform float _Kept;", {{"float", "_Kept", 0}}},
        {"#define uniform_ish 1\nuniform vec2 _Dir;", {{"vec2", "_Dir", 0}}},
        {"float uniformity; void main() { float x = 1.0; }", {}},
        {"uniform float _Twice;\n#ifdef FRAGMENT\nuniform float _Twice;\n#endif", {{"float", "_Twice", 0}}},
        {"varying vec2 v_uv; attribute vec3 a_position;", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDeclaredUniforms(c.glsl), c.expected) << c.glsl;
}

TEST(ShaderStages, OneFileGivesBothStagesWithTheVersionFirst) {
    // GLSL wants #version ahead of everything but comments and white space, so the stage's #define
    // has to go in after it. rfind(text, 0) == 0 means "starts with".
    auto both = SplitShaderStages("#version 100\nprecision mediump float;\n#ifdef VERTEX\nvoid main(){}\n#endif\n");
    EXPECT_EQ(both.vertex.rfind("#version 100\n#define VERTEX 1\n", 0), 0u) << both.vertex;
    EXPECT_EQ(both.fragment.rfind("#version 100\n#define FRAGMENT 1\n", 0), 0u) << both.fragment;

    // A file with only a fragment stage gets the full-screen vertex stage.
    auto fragmentOnly = SplitShaderStages("precision mediump float;\nvoid main(){}\n");
    // This source has no version line, so one is put in front.
    EXPECT_EQ(fragmentOnly.vertex.rfind("#version 100\n", 0), 0u);
    EXPECT_NE(fragmentOnly.vertex.find("gl_Position"), std::string::npos);
    // The fragment's main must not end up in the vertex stage as well.
    EXPECT_EQ(fragmentOnly.vertex.find("precision mediump float;\nvoid main(){}"), std::string::npos);
}

// The rules that hold without pixels: passes get called, only declared properties are set, a
// pass without a shader goes through, and there is no screenshot to take.
class NullDeviceTest : public ::testing::Test {
protected:
    // The log and the screen size are shared by the whole process, so what an earlier test left is
    // reset here.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Screen::SetSize(320, 200);
        auto& o = world.CreateGameObject("Camera");
        o.transform().SetPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
    }
    // The order matters: the renderer is built from the world and the device, so they come first
    // and, destroyed in reverse, outlive it.
    World world;
    NullDevice device;
    Renderer renderer{world, device};
    Camera* camera = nullptr;
};

TEST_F(NullDeviceTest, PassesRunWithTheDeclaredPropertiesOnly) {
    auto& pass = camera->gameObject().AddComponent<TintPass>();
    pass.shader = Shader::FromSource("Tint", kTintShader);
    world.Frame(1 / 60.f);
    // The pass also has a noise texture to offer, but this shader does not declare _NoiseTex, so
    // it is not set.
    EXPECT_EQ(pass.propertiesSet, (std::vector<std::string>{"_Color", "_Density"}));
    EXPECT_EQ(renderer.stats().passes, 1);
    EXPECT_EQ(renderer.stats().passesThrough, 0);

    pass.shader = Shader::FromSource("NoiseTint", kNoiseTintShader);
    world.Frame(1 / 60.f);
    EXPECT_EQ(pass.propertiesSet, (std::vector<std::string>{"_Color", "_NoiseTex", "_Density"}));

    pass.shader = nullptr;
    world.Frame(1 / 60.f);
    // The list describes the latest frame only; names from the frame before must not linger.
    EXPECT_TRUE(pass.propertiesSet.empty());
    EXPECT_EQ(renderer.stats().passesThrough, 1);

    pass.SetEnabled(false);
    world.Frame(1 / 60.f);
    // The counters start again with each frame, and a disabled pass is not even counted as passed
    // through.
    EXPECT_EQ(renderer.stats().passes, 0);
}

TEST_F(NullDeviceTest, MaterialsAnswerFromTheShaderText) {
    Material m(Shader::FromSource("Tint", kTintShader));
    EXPECT_TRUE(m.HasProperty("_Density"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_NoiseTex"));
    // Names are matched with their case.
    EXPECT_FALSE(m.HasProperty("_density"));
    m.SetFloat("_Density", 0.05f);  // below any designed range, kept as it is
    EXPECT_FLOAT_EQ(m.GetFloat("_Density"), 0.05f);
}

TEST_F(NullDeviceTest, NoScreenshotWithoutPictures) {
    world.Frame(1 / 60.f);
    // The camera is still counted, so the frame did run and only the pixels are lacking.
    EXPECT_EQ(renderer.stats().cameras, 1);
    std::vector<uint8_t> px;
    EXPECT_FALSE(renderer.ReadPixels(0, 0, 1, 1, px));
    test_support::TempDir dir("shot");
    EXPECT_FALSE(renderer.Screenshot(dir / "never-written.png"));
    // The failed ReadPixels and the failed Screenshot together leave a single line of this kind.
    EXPECT_EQ(Log::Count("No screenshot"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "never-written.png"));
}

}  // namespace
