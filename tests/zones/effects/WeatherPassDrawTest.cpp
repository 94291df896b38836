#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/BatchedSprites.h"
#include "platform/render/Shader.h"
#include "platform/services/Resources.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"
#include "zones/effects/WeatherNoise.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

// The game's snow shader with its flakes drawn only the full-screen way.
std::shared_ptr<Shader> SnowWithoutQuads();

// A level-like picture under the weather: sky with a red and a green block.
class WeatherPicture : public RenderTest {
protected:
    // The reference picture has to be taken before a test adds a pass, or the weather would be
    // part of it.
    void SetUp() override {
        RenderTest::SetUp();
        AddSprite(Square({1, 0.2f, 0.2f, 1}, 2), {2, -1, 0});
        AddSprite(Square({0.2f, 0.8f, 0.3f, 1}, 3), {-3, -2, 0});
        world.Frame(kFrame);
        plain = Frame();
    }

    // Adds the pass to the camera with the named shader. The noise is given only to passes that
    // have such a field, which is decided at compile time, so the fog and snow without one still
    // compile.
    template <class T>
    T& Add(const char* shader) {
        auto& pass = camera->gameObject().AddComponent<T>();
        pass.Shader = Resources::Load<Shader>(shader);
        if constexpr (requires { pass.Noise; }) pass.Noise = WeatherNoise::Load();
        return pass;
    }

    // Pixels the weather lit up well above the plain picture: drops and flakes, not the veil.
    int LitPixels() const {
        // Compares the sums of red, green and blue: where the plain picture has 300, a pixel
        // counts only above 450. The bytes are widened to int before adding, so the sums can't
        // wrap.
        auto now = Frame();
        int count = 0;
        for (size_t i = 0; i < now.size(); i += 4)
            if (now[i] + now[i + 1] + now[i + 2] > plain[i] + plain[i + 1] + plain[i + 2] + 150) ++count;
        return count;
    }

    // The picture with the snow drawn as its flakes (and that frame's pass draws), then with the
    // snow as the full-screen overlay the flakes stand for; each the second of two frames, laid
    // over the picture the way the frame before chose.
    struct SnowBothWays {
        std::vector<uint8_t> quads;
        int quadsDraws = 0;
        std::vector<uint8_t> whole;
    };
    SnowBothWays DrawSnowBothWays(D2SnowsPE& snow) {
        snow.Shader = Resources::Load<Shader>("D2Snows");
        world.Frame(kFrame);
        world.Frame(kFrame);
        SnowBothWays both{Frame(), renderer->stats().passDraws, {}};
        snow.Shader = SnowWithoutQuads();
        world.Frame(kFrame);
        world.Frame(kFrame);
        both.whole = Frame();
        return both;
    }

    std::vector<uint8_t> plain;
};

// Each pass with the game's shader for it.
template <class T>
constexpr const char* kShaderOf = nullptr;
// Each type listed in Passes needs its own specialisation, as the general template holds only a
// null pointer.
template <>
constexpr const char* kShaderOf<D2FogsPE> = "D2Fogs";
template <>
constexpr const char* kShaderOf<D2FogsNoiseTexPE> = "D2FogsNoiseTex";
template <>
constexpr const char* kShaderOf<D2RainsPE> = "D2Rains";
template <>
constexpr const char* kShaderOf<D2RainsFastPE> = "D2RainsFast";
template <>
constexpr const char* kShaderOf<D2SnowsPE> = "D2Snows";

template <class T>
class EachWeatherPass : public WeatherPicture {};
using Passes = ::testing::Types<D2FogsPE, D2FogsNoiseTexPE, D2RainsPE, D2RainsFastPE, D2SnowsPE>;
TYPED_TEST_SUITE(EachWeatherPass, Passes);

// In a typed test the base class depends on the type parameter, so fixture members are reached
// through this->, and Add needs the template keyword as well.
TYPED_TEST(EachWeatherPass, DrawsMovingWeatherWithItsDefaultsAndNothingWhenDisabled) {
    auto& pass = this->template Add<TypeParam>(kShaderOf<TypeParam>);
    ASSERT_NE(pass.Shader, nullptr);
    // Thirty frames of 1/60 are half a second. The same stretch runs again below, and the two
    // pictures must differ.
    this->world.RunFrames(30, kFrame);
    auto first = this->Frame();
    EXPECT_NE(first, this->plain) << "the weather shows over the picture";
    EXPECT_EQ(this->renderer->stats().passesThrough, 0) << "the shader compiled and drew";
    this->world.RunFrames(30, kFrame);
    EXPECT_NE(this->Frame(), first) << "the weather moves with time";
    EXPECT_FALSE(Log::Contains("does not compile")) << Log::Lines().front();

    // A disabled pass is not counted at all, unlike one without a shader, which the next test
    // expects to be counted as one pass that went through.
    pass.SetEnabled(false);
    this->world.Frame(kFrame);
    EXPECT_EQ(this->Frame(), this->plain);
    EXPECT_EQ(this->renderer->stats().passes, 0);
}

TYPED_TEST(EachWeatherPass, WithoutAShaderBuildsNoMaterialAndPassesThePictureThrough) {
    auto& pass = this->template Add<TypeParam>(kShaderOf<TypeParam>);
    // Cleared after Add, so everything but the shader is in place as in a normal run.
    pass.Shader = nullptr;
    this->world.RunFrames(3, kFrame);
    EXPECT_EQ(this->Frame(), this->plain);
    EXPECT_EQ(pass.material(), nullptr);
    EXPECT_EQ(this->renderer->stats().passes, 1);
    EXPECT_EQ(this->renderer->stats().passesThrough, 1);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

using WeatherPassDrawTest = WeatherPicture;

TEST_F(WeatherPassDrawTest, RaisingRainDensityBetweenFramesShowsMoreRainInTheNextFrame) {
    auto& rain = Add<D2RainsPE>("D2Rains");
    world.RunFrames(10, kFrame);
    Time::SetTimeScale(0);  // the rain stands still, so only the density can change the picture
    // One frame after the stop, so that the picture and the count kept here belong to the frozen
    // time.
    world.Frame(kFrame);
    auto light = Frame();
    int lightDrops = LitPixels();
    // Proves that the freeze works before the density changes. Without it, a difference further
    // down could come from movement.
    world.Frame(kFrame);
    ASSERT_EQ(Frame(), light) << "frozen rain draws the same picture again";

    rain.Density = 4;
    world.Frame(kFrame);
    EXPECT_NE(Frame(), light);
    EXPECT_GT(LitPixels(), lightDrops * 3) << "light rain lit " << lightDrops << " pixels";
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(WeatherPassDrawTest, MoreMultiplierMeansMoreSnowEvenBelowOne) {
    auto& snow = Add<D2SnowsPE>("D2Snows");
    world.RunFrames(10, kFrame);
    Time::SetTimeScale(0);
    // Starts below zero so that the smallest multiplier may light no pixel at all. From then on
    // each step must light strictly more than the one before.
    int previous = -1;
    for (float multiplier : {0.1f, 1.0f, 10.0f, 50.0f}) {
        snow.ParticleMultiplier = multiplier;
        world.Frame(kFrame);
        int flakes = LitPixels();
        EXPECT_GT(flakes, previous) << "multiplier " << multiplier;
        previous = flakes;
    }
    Time::SetTimeScale(1);
}

// The snow's own file without its QUADS variant: drawn only as its full-screen overlay.
std::shared_ptr<Shader> SnowWithoutQuads() {
    std::string text = Resources::Load<Shader>("D2Snows")->source();
    for (size_t at; (at = text.find("#ifdef QUADS")) != std::string::npos;) text.replace(at, 12, "#if 0");
    return Shader::FromSource("D2Snows without quads", text);
}

// The sum over the picture of how much brighter than the plain picture it is (0..255 a channel).
double AddedLight(const std::vector<uint8_t>& now, const std::vector<uint8_t>& plain) {
    double sum = 0;
    for (size_t i = 0; i < now.size(); ++i)
        if (i % 4 != 3) sum += static_cast<double>(now[i]) - static_cast<double>(plain[i]);
    return sum;
}

// The mean difference of a channel (0..255) between the two pictures' means over 8x8 blocks.
double CoarseDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int kW, int kH) {
    constexpr int kBlock = 8;
    double sum = 0;
    int count = 0;
    for (int by = 0; by < kH / kBlock; ++by)
        for (int bx = 0; bx < kW / kBlock; ++bx)
            for (int c = 0; c < 3; ++c) {
                double mean = 0;
                for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                    for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                        const size_t i = (static_cast<size_t>(y) * kW + x) * 4 + c;
                        mean += static_cast<double>(a[i]) - static_cast<double>(b[i]);
                    }
                sum += std::abs(mean) / (kBlock * kBlock);
                ++count;
            }
    return sum / count;
}

TEST_F(WeatherPassDrawTest, SnowLaidAloneIsDrawnAsItsFlakesWhereTheFullScreenSnowHasThem) {
    auto& snow = Add<D2SnowsPE>("D2Snows");
    ASSERT_NE(snow.Shader->Quads(), nullptr);
    ASSERT_EQ(SnowWithoutQuads()->Quads(), nullptr);
    world.RunFrames(40, kFrame);
    Time::SetTimeScale(0);
    for (float multiplier : {10.0f, 50.0f}) {
        snow.ParticleMultiplier = multiplier;
        auto [quads, draws, whole] = DrawSnowBothWays(snow);
        ASSERT_NE(quads, whole) << "the flakes were drawn another way";
        // Flakes in the same places: the same picture seen coarsely (the quads are sharper).
        EXPECT_LT(CoarseDifference(quads, whole, kWidth, kHeight), 2.5) << "multiplier " << multiplier;
        const double a = AddedLight(quads, plain), b = AddedLight(whole, plain);
        EXPECT_NEAR(a / b, 1.0, 0.12) << "multiplier " << multiplier << ": as much snow, veil and flakes";
    }
    Time::SetTimeScale(1);
}

// Snow laid over rain (drawn in a picture half as wide and a quarter as high as the screen): the
// snow's veil goes into the rain's picture, and its flakes, which that picture is too coarse for,
// over the screen after it, so the rain needs no picture of its own copied into a finer one. The
// look is the full-screen snow's over the same rain.
TEST_F(WeatherPassDrawTest, SnowOverRainLaysItsVeilInTheRainsPictureAndItsFlakesOverTheScreen) {
    Add<D2RainsPE>("D2Rains");
    auto& snow = Add<D2SnowsPE>("D2Snows");
    snow.ParticleMultiplier = 20;
    world.RunFrames(40, kFrame);
    Time::SetTimeScale(0);
    auto [quads, draws, whole] = DrawSnowBothWays(snow);
    EXPECT_EQ(draws, 4) << "the rain, the veil, one picture laid over the screen, the flakes";
    ASSERT_NE(quads, whole) << "the flakes were drawn another way";
    EXPECT_LT(CoarseDifference(quads, whole, kWidth, kHeight), 2.5);
    EXPECT_NEAR(AddedLight(quads, plain) / AddedLight(whole, plain), 1.0, 0.12) << "as much rain, snow, veil and flakes";
    Time::SetTimeScale(1);
}

// A square of light added to what is behind it (the sky): a glow.
class Glow : public BatchedSprites {
public:
    size_t quadCount() const override { return 1; }
    const Texture* texture() const override { return nullptr; }
    Bounds bounds() const override { return {{4, 2, 0}, {2, 2, 0}}; }
    void AppendQuads(std::vector<Vertex>& out) const override {
        for (auto [x, y] : {std::pair{3.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 3.0f}, {3.0f, 3.0f}})
            out.push_back({x, y, 0, 0.5f, 0.5f, 90, 40, 0, 160});
    }
};

// Snow alone lays one colour over the whole picture (its veil) and its flakes over that. From
// the second frame on, the camera draws each picture, the sky's bands, the clear and glows as that
// veil would leave them, and no pass goes over the whole picture: the same picture, two draws
// fewer. (Where added light saturates a channel it stays saturated, brighter than under the laid
// veil by at most 255 times the veil's alpha less its colour: 4 of 255 for the thickest snow.)
TEST_F(WeatherPassDrawTest, SnowAloneDrawsItsVeilAsTheCameraDrawsWithTheSameLook) {
    // A backdrop whose sky (its upper rows, one colour each) is drawn in bands of flat colours.
    std::vector<uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            px.insert(px.end(), {static_cast<uint8_t>(y < 24 ? 40 + y * 8 : x * 4), 120, static_cast<uint8_t>(250 - y * 4), 255});
    auto sky = Texture::FromPixels(64, 32, px);
    AddSprite(Sprite::Create(sky, {0.5f, 0.5f}, 8), {-2, 1, 1});
    AddSprite(Square({1, 1, 0.2f, 1}, 2), {0, 2, 0}).color = {1, 1, 1, 0.5f};  // seen through
    world.CreateGameObject("Glow").AddComponent<Glow>().blend = BlendMode::Additive;
    auto& snow = Add<D2SnowsPE>("D2Snows");
    snow.ParticleMultiplier = 50;  // the thickest veil
    Time::SetTimeScale(0);
    world.Frame(kFrame);  // the first frame: the veil over the picture
    const auto laid = Frame();
    const int laidDraws = renderer->stats().passDraws;
    world.Frame(kFrame);
    const auto drawn = Frame();
    EXPECT_EQ(renderer->stats().passDraws, 1) << "the flakes alone";
    EXPECT_EQ(laidDraws, 3) << "the picture copied, the veil, the flakes";
    int largest = 0;
    for (size_t i = 0; i < laid.size(); ++i)
        if (i % 4 != 3) largest = std::max(largest, std::abs(laid[i] - drawn[i]));
    EXPECT_LE(largest, 2) << "of 255";
    ASSERT_NE(sky->columnTop(), nullptr);
    EXPECT_GE(sky->columnTop()->stops.size(), 2u) << "the sky in bands";
    Time::SetTimeScale(1);
}

TEST_F(WeatherPassDrawTest, SnowUnderAnotherPassIsDrawnAsItsFullScreenOverlay) {
    auto& snow = Add<D2SnowsPE>("D2Snows");
    Add<D2FogsPE>("D2Fogs");  // over the snow: the snow is not the last to be laid
    world.RunFrames(20, kFrame);
    Time::SetTimeScale(0);
    world.Frame(kFrame);
    auto withQuadsShader = Frame();
    snow.Shader = SnowWithoutQuads();
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(Frame(), withQuadsShader);
    Time::SetTimeScale(1);
}

// Shows the rain parameters as colours: left half density, speed and exposure; right half the
// slant and the tint. It has no noise texture.
constexpr const char* kRainWithoutNoise = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform vec4 _Color;
uniform float _Density;
uniform float _Speed;
uniform float _Exposure;
uniform float _Direction;
void main() {
    if (v_texcoord.x < 0.5)
        gl_FragColor = vec4(_Density / 4.0, _Speed, _Exposure / 10.0, 1.0);
    else
        gl_FragColor = vec4(-_Direction, _Color.g, _Color.b, 1.0);
}
)";

TEST_F(WeatherPassDrawTest, RainShaderWithoutANoiseTextureRunsWithTheOtherParameters) {
    auto& rain = Add<D2RainsPE>("D2Rains");
    rain.Shader = Shader::FromSource("RainWithoutNoise", kRainWithoutNoise);
    ASSERT_NE(rain.Noise, nullptr);
    rain.Color = {1, 0.6f, 0.2f, 1};
    rain.Density = 2;
    rain.Speed = 0.25f;
    rain.Exposure = 7.5f;
    world.Frame(kFrame);
    // Reads the middle of each half. On the left 2 / 4 = 0.5, 0.25 as it is, and 7.5 / 10 = 0.75.
    // On the right the untouched direction of -0.32 is negated to 0.32, then come green and blue
    // of the tint.
    Color left = renderer->ReadPixel(kWidth / 4, kHeight / 2), right = renderer->ReadPixel(kWidth * 3 / 4, kHeight / 2);
    EXPECT_TRUE(Near(left, {0.5f, 0.25f, 0.75f, 1})) << Describe(left);
    EXPECT_TRUE(Near(right, {0.32f, 0.6f, 0.2f, 1})) << "the default slant and the tint: " << Describe(right);
    // The pass holds a noise texture, but the shader declares no _NoiseTex, so the material must
    // not have been given one.
    EXPECT_EQ(rain.material()->GetTexture("_NoiseTex"), nullptr);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

}  // namespace
