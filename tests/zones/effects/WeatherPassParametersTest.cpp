/*
 * Checks which shader parameters each weather pass sets, in what order and from which field,
 * without drawing real pixels. A recording device wraps the null back end and notes every uniform
 * name asked about and the values of every draw. The tests call a pass's image step directly and
 * compare those notes with a table that has one case per pass. A last test follows the life of the
 * material through the reference count of the noise texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"

using namespace engine;

namespace {

// The null back end (uniforms read from the GLSL text) that also keeps what the passes did: the
// uniforms asked about, in order, and the values of every draw.
class RecordingDevice : public NullDevice {
public:
    // Shared by all programs of this device, which append to it. A test clears it just before the
    // render it wants to look at.
    std::vector<std::string> asked;
    // One entry for each draw, copied so that the values can be read after the call is over.
    std::vector<std::vector<ShaderValue>> draws;

    // Wraps the program made by the null device so that its uniform lookups are noted. If that one
    // fails, null is passed on and the error text it wrote stays for the caller.
    std::unique_ptr<DeviceProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                                 std::string& error) override {
        auto inner = NullDevice::CreateProgram(vertex, fragment, error);
        if (!inner) return nullptr;
        return std::make_unique<Program>(std::move(inner), asked);
    }
    void Draw(const DrawCall& call) override {
        draws.push_back(*call.values);
        NullDevice::Draw(call);
    }

private:
    // Forwards to the inner program and holds a reference to the device's list, so the device must
    // outlive its programs.
    class Program : public DeviceProgram {
    public:
        Program(std::unique_ptr<DeviceProgram> inner, std::vector<std::string>& asked) : inner_(std::move(inner)), asked_(asked) {}
        // Can append although it is const, because the constness of the object does not reach
        // through a reference member.
        bool HasUniform(std::string_view name) const override {
            asked_.emplace_back(name);
            return inner_->HasUniform(name);
        }

    private:
        std::unique_ptr<DeviceProgram> inner_;
        std::vector<std::string>& asked_;
    };
};

// Declares every parameter that any of the passes sets, so with this shader none is skipped. Most
// are declared but not used in main, which is enough here since the null device goes by the text.
constexpr const char* kEveryParameter = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _NoiseTex;
uniform float _Size;
uniform float _Speed;
uniform float _VSpeed;
uniform float _Density;
uniform float _Exposure;
uniform float _Direction;
uniform float _Zoom;
uniform float _Multiplier;
void main() { gl_FragColor = texture2D(_MainTex, v_texcoord); }
)";

// Declares just the two parameters that all five passes have in common.
constexpr const char* kColorAndSpeedOnly = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Speed;
void main() { gl_FragColor = texture2D(_MainTex, v_texcoord) * _Color; }
)";

// Four different channels, none of them 1, so a swapped channel or a lost alpha shows up.
constexpr Color kTint{0.9f, 0.8f, 0.7f, 0.6f};

using Value = std::variant<float, Color, const Texture*>;
using Parameters = std::vector<std::pair<std::string, Value>>;

// What a draw handed the shader beyond what the engine gives every blit.
Parameters MaterialValues(const std::vector<ShaderValue>& draw) {
    Parameters out;
    for (const ShaderValue& v : draw) {
        // These names come with the blit itself and are not in the table of expected values.
        if (v.name == "u_matrix" || v.name == "_MainTex" || v.name == "_Time" || v.name == "_ScreenParams" ||
            v.name == "_MainTex_TexelSize")
            continue;
        // The kind decides which member of the variant is filled. A texture is kept as its
        // pointer, so the comparison asks for the same object, not for equal pixels.
        if (v.kind == ShaderValue::Kind::Float) out.push_back({v.name, v.data[0]});
        else if (v.kind == ShaderValue::Kind::Vector) out.push_back({v.name, Color{v.data[0], v.data[1], v.data[2], v.data[3]}});
        else out.push_back({v.name, v.texture});
    }
    // Sorted by name so that the comparison does not depend on the order of values within a draw.
    // The order in which the pass sets them is checked separately, through the names asked about.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Works on its own copy, so the table keeps the order in which the pass sets its parameters.
Parameters Sorted(Parameters p) {
    std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return p;
}

class WeatherPassParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Calls the pass directly, with no camera or frame loop, so only this one pass draws even when
    // others sit on the same object.
    void Render(ScreenPass& pass) { pass.OnRenderImage(source, destination); }

    RecordingDevice device;  // first made, last gone
    World world;
    // Made from the world while the fixture is constructed, so it has to be declared after it.
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    RenderTexture source{64, 36}, destination{64, 36};
    std::shared_ptr<Texture> noise = Texture::FromPixels(1, 1, {200, 180, 120, 255});
};

// One row of the table: how to make the pass, how to give it a shader, and what must then reach
// the shader.
struct PassCase {
    const char* pass;
    // Adds the pass with a different value in every field.
    std::function<ScreenPass&(GameObject&, const std::shared_ptr<Texture>& noise)> add;
    // The test handles passes through their base type, so the step that reaches the Shader field
    // has to know the concrete one.
    std::function<void(ScreenPass&, std::shared_ptr<Shader>)> setShader;
    Parameters expected;  // in the order the pass sets them
};

template <class T>
std::function<void(ScreenPass&, std::shared_ptr<Shader>)> ShaderSetter() {
    // The cast is not checked at run time: the type given here must be the one that the same row's
    // add function creates.
    return [](ScreenPass& p, std::shared_ptr<Shader> s) { static_cast<T&>(p).Shader = std::move(s); };
}

// The pointer must be that of the texture later handed to add, because the expected _NoiseTex is
// compared by address.
std::vector<PassCase> Cases(const Texture* noise) {
    return {
        {"D2FogsNoiseTexPE",
         [](GameObject& o, const std::shared_ptr<Texture>& n) -> ScreenPass& {
             auto& p = o.AddComponent<D2FogsNoiseTexPE>();
             // The field and uniform names differ for the speeds: HorizontalSpeed goes to _Speed
             // and VerticalSpeed to _VSpeed. With -0.4 and 0.3 a mix-up of the two would fail.
             p.Color = kTint, p.Noise = n, p.Size = 1.5f, p.HorizontalSpeed = -0.4f, p.VerticalSpeed = 0.3f, p.Density = 4.5f;
             return p;
         },
         ShaderSetter<D2FogsNoiseTexPE>(),
         {{"_Color", kTint}, {"_NoiseTex", noise}, {"_Size", 1.5f}, {"_Speed", -0.4f}, {"_VSpeed", 0.3f}, {"_Density", 4.5f}}},
        {"D2FogsPE",
         [](GameObject& o, const std::shared_ptr<Texture>&) -> ScreenPass& {
             auto& p = o.AddComponent<D2FogsPE>();
             p.Color = kTint, p.Size = 2.5f, p.HorizontalSpeed = 0.7f, p.VerticalSpeed = -0.2f, p.Density = 3.5f;
             return p;
         },
         ShaderSetter<D2FogsPE>(),
         {{"_Color", kTint}, {"_Size", 2.5f}, {"_Speed", 0.7f}, {"_VSpeed", -0.2f}, {"_Density", 3.5f}}},
        {"D2RainsPE",
         [](GameObject& o, const std::shared_ptr<Texture>& n) -> ScreenPass& {
             auto& p = o.AddComponent<D2RainsPE>();
             p.Color = kTint, p.Noise = n, p.Density = 2.5f, p.Speed = 0.3f, p.Exposure = 6, p.Direction = 0.45f;
             return p;
         },
         ShaderSetter<D2RainsPE>(),
         {{"_Color", kTint}, {"_NoiseTex", noise}, {"_Density", 2.5f}, {"_Speed", 0.3f}, {"_Exposure", 6.0f}, {"_Direction", 0.45f}}},
        {"D2RainsFastPE",
         [](GameObject& o, const std::shared_ptr<Texture>& n) -> ScreenPass& {
             auto& p = o.AddComponent<D2RainsFastPE>();
             // Every value differs from the row above except the tint and the noise, so settings
             // can't be taken from the other rain unnoticed.
             p.Color = kTint, p.Noise = n, p.Density = 0.5f, p.Speed = 0.2f, p.Exposure = 3, p.Direction = -0.6f;
             return p;
         },
         ShaderSetter<D2RainsFastPE>(),
         {{"_Color", kTint}, {"_NoiseTex", noise}, {"_Density", 0.5f}, {"_Speed", 0.2f}, {"_Exposure", 3.0f}, {"_Direction", -0.6f}}},
        // The snow zone's fade takes the multiplier below its designed lower bound of 1.
        {"D2SnowsPE",
         [](GameObject& o, const std::shared_ptr<Texture>&) -> ScreenPass& {
             auto& p = o.AddComponent<D2SnowsPE>();
             // ParticleMultiplier reaches the shader as _Multiplier and is expected last, after
             // the zoom, although it is assigned early here.
             p.Color = kTint, p.ParticleMultiplier = 0.1f, p.Speed = 3, p.Direction = -0.25f, p.Zoom = 0.5f;
             return p;
         },
         ShaderSetter<D2SnowsPE>(),
         {{"_Color", kTint}, {"_Speed", 3.0f}, {"_Direction", -0.25f}, {"_Zoom", 0.5f}, {"_Multiplier", 0.1f}}},
    };
}

TEST_F(WeatherPassParametersTest, SetsWhatTheShaderDeclaresInTheirOrderFromTheirFieldsAndSkipsTheRest) {
    for (const PassCase& c : Cases(noise.get())) {
        SCOPED_TRACE(c.pass);
        // The passes pile up on the one camera object over the loop. Each is rendered by itself,
        // so the earlier ones add nothing to the records.
        ScreenPass& pass = c.add(cameraObject, noise);
        std::vector<std::string> order;
        for (const auto& [name, value] : c.expected) order.push_back(name);

        c.setShader(pass, Shader::FromSource("Every", kEveryParameter));
        // Cleared after the shader is set and right before rendering, so the lists hold only what
        // this render did.
        device.asked.clear();
        device.draws.clear();
        Render(pass);
        // Compares the whole list, so a parameter that is asked about twice, left out or moved
        // fails as well.
        EXPECT_EQ(device.asked, order);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(MaterialValues(device.draws[0]), Sorted(c.expected));

        // A shader that declares fewer: every parameter is still looked up, only the two are set.
        c.setShader(pass, Shader::FromSource("Few", kColorAndSpeedOnly));
        device.asked.clear();
        device.draws.clear();
        Render(pass);
        EXPECT_EQ(device.asked, order);
        ASSERT_EQ(device.draws.size(), 1u);
        Parameters few;
        // For the snow, five names are looked up, but only the tint and the speed of 3 may arrive
        // in the draw.
        for (const auto& p : c.expected)
            if (p.first == "_Color" || p.first == "_Speed") few.push_back(p);
        EXPECT_EQ(MaterialValues(device.draws[0]), Sorted(few));
    }
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST_F(WeatherPassParametersTest, EachFrameDestroysTheLastMaterialAndMakesANewOne) {
    auto& rain = cameraObject.AddComponent<D2RainsPE>();
    rain.Shader = Shader::FromSource("Every", kEveryParameter);
    rain.Noise = noise;
    Render(rain);
    ASSERT_NE(rain.material(), nullptr);
    // The count stands in for the material's life: the fixture, the pass and the current material
    // each hold the texture once.
    EXPECT_EQ(noise.use_count(), 3) << "held here, by the pass and by its material";

    rain.Density = 4;
    Render(rain);
    // Had the first material been kept beside the second, the count would be 4.
    EXPECT_EQ(noise.use_count(), 3) << "the first frame's material is gone";
    EXPECT_FLOAT_EQ(rain.material()->GetFloat("_Density"), 4);

    rain.Shader = nullptr;
    // Taken before the render without a shader, so that it can be shown to add no draw.
    size_t draws = device.draws.size();
    Render(rain);
    EXPECT_EQ(rain.material(), nullptr);
    // The old material goes even though no new one is made, which leaves the fixture and the pass
    // as holders.
    EXPECT_EQ(noise.use_count(), 2);
    EXPECT_EQ(device.draws.size(), draws) << "no shader, no draw";
}

}  // namespace
