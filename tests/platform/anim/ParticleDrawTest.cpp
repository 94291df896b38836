// Particles on the GL back end (offscreen) and on the null one.
#include "../render/RenderFixture.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderDevice.h"

using namespace engine;

namespace {
// Pure channels make blending easy to read: red added to green gives exactly yellow.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// Counts the frames whose corners were asked for.
struct CountedEmitter : ParticleSystem {
    // Mutable because AppendQuads is const in the base class and still has to count.
    mutable int built = 0;
    void AppendQuads(std::vector<Vertex>& out) const override {
        ++built;
        ParticleSystem::AppendQuads(out);
    }
};

// Still particles of one picture, `count` of them at once, spread over a box around `at`.
CountedEmitter& Cloud(World& world, Vector3 at, std::shared_ptr<Sprite> sprite, int count, Vector2 box) {
    auto& o = world.CreateGameObject("Cloud");
    o.transform().SetPosition(at);
    auto& p = o.AddComponent<CountedEmitter>();
    p.sprite = std::move(sprite);
    p.rateOverTime = 0;
    p.startSpeed = {0, 0};
    p.startSize = {0.5f, 0.5f};
    p.startLifetime = {10, 10};
    p.shape.type = EmitterShapeType::Box;
    p.shape.size = box;
    // The values are time, lowest and highest count, cycles and interval. Equal counts make the
    // number exact, and a life of 10 s keeps every particle alive through the few frames a test
    // runs.
    p.bursts = {{0, count, count, 1, 1}};
    return p;
}

using ParticleDrawTest = RenderTest;
}  // namespace

TEST_F(ParticleDrawTest, EachEmitterIsOneDrawOfItsPictureWhereItsParticlesAre) {
    auto red = Square(kRed), green = Square(kGreen);
    Cloud(world, {-2, 0, 0}, red, 200, {0.2f, 0.2f});
    Cloud(world, {2, 0, 0}, green, 150, {0.2f, 0.2f});
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({-2, 0, 0}), kRed)) << Describe(At({-2, 0, 0}));
    EXPECT_TRUE(Near(At({2, 0, 0}), kGreen)) << Describe(At({2, 0, 0}));
    EXPECT_TRUE(Near(At({0, 0, 0}), kSky));
    EXPECT_EQ(renderer->stats().batches, 2);
    // 200 + 150: each particle is one quad, and each emitter's quads go out in one batch.
    EXPECT_EQ(renderer->stats().batchedQuads, 350);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(ParticleDrawTest, AdditiveSparksBrightenWhatIsBehindThem) {
    auto& backdrop = AddSprite(Square(kGreen, 8), {0, 0, 0});
    // Puts the backdrop under both clouds, which keep the default order.
    backdrop.sortingOrder = -1;
    auto& alpha = Cloud(world, {-1.5f, 0, 0}, Square(kRed), 50, {0.1f, 0.1f});
    auto& additive = Cloud(world, {1.5f, 0, 0}, Square(kRed), 50, {0.1f, 0.1f});
    additive.blend = BlendMode::Additive;
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({-1.5f, 0, 0}), kRed)) << Describe(At({-1.5f, 0, 0}));
    // Additive red leaves the green behind it in place, giving yellow, while the normal blend on
    // the left covers it.
    EXPECT_TRUE(Near(At({1.5f, 0, 0}), {1, 1, 0, 1})) << Describe(At({1.5f, 0, 0}));
    (void)alpha;
}

TEST_F(ParticleDrawTest, SortingOrderPlacesParticlesAmongSprites) {
    auto& front = AddSprite(Square(kGreen, 2), {0, 0, 0});
    front.sortingOrder = 2;
    auto& behind = Cloud(world, {0, 0, 0}, Square(kRed), 30, {0.1f, 0.1f});
    behind.sortingOrder = 1;
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0, 0, 0}), kGreen));
    // Changing the order on a living emitter must show in the very next frame.
    behind.sortingOrder = 3;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
}

TEST(ParticleNullDrawTest, AHeadlessRunBuildsNoCornersAndDrawsNothing) {
    World world;
    NullDevice device;
    // Declared last, so it is destroyed before the world and the device it was given.
    Renderer renderer(world, device);
    auto& cam = world.CreateGameObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    // No picture is needed, since nothing is drawn.
    auto& p = Cloud(world, {0, 0, 0}, nullptr, 40, {1, 1});
    world.RunFrames(3, 1 / 60.f);
    EXPECT_EQ(p.particleCount(), 40u);
    // The particles live and are counted as quads, but their corners are never asked for, which
    // saves that work in headless runs.
    EXPECT_EQ(p.built, 0);
    EXPECT_EQ(renderer.stats().batchedQuads, 40);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}
