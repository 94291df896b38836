/*
 * Checks how the camera and the background layers respond to a moving truck. Chase builds one
 * scene with all of them and hands out the truck's body and the camera's transform; a test then
 * sets a velocity or a position, runs frames and compares where things ended up. Most tests run a
 * frame or more before they measure, so that the components have started and placed themselves.
 * Screen size and time scale are shared by the whole program, so tests that depend on them set
 * them themselves. The picture resizer is tested apart, in a small canvas of its own.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "driving/BackgroundLayers.h"
#include "driving/CameraFollow.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
// A "truck" that flies at a set velocity (no gravity), a camera that follows it and the layers.
const char* kScene = R"({"objects": [
  {"name": "Truck", "tag": "Player", "position": [20, 2],
   "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.5}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraFollow"}]},
  {"name": "Backdrop", "components": [{"type": "BackgroundFollow", "backGround1": {"ref": "Backdrop/Tile1"}, "backGround2": {"ref": "Backdrop/Tile2"}}],
   "children": [
     {"name": "Tile1", "position": [10, 0], "components": [{"type": "SpriteRenderer", "sprite": "themes/Usa/backdrop"}]},
     {"name": "Tile2", "position": [30.48, 0], "components": [{"type": "SpriteRenderer", "sprite": "themes/Usa/backdrop"}]}]},
  {"name": "Front", "position": [0, 0, 5], "components": [{"type": "BackgroundFrontFollow"}]},
  {"name": "Clouds", "position": [0, 7, 20], "components": [{"type": "ScrollBackground", "speed": 0.5}]},
  {"name": "StillClouds", "position": [0, 7, 20], "components": [{"type": "ScrollBackground", "speed": 0}]},
  {"name": "WithClouds", "position": [0, 7, 20], "components": [{"type": "ScrollBackground", "speed": -0.5}]}
]})";

// Both pointers lead into objects owned by the world in the base class, so they are good only as
// long as this Chase lives and its scene stays loaded.
struct Chase : LevelWorld {
    Rigidbody2D* truck;
    Transform* camera;
    explicit Chase(int width = 1280, int height = 720) {
        // Set before the build, so the camera finds the right aspect ratio when it starts. The
        // default gives 1280 / 720 = 1.78, a wide screen; 1024 x 768 gives 1.33, a narrow one.
        Screen::SetSize(width, height);
        Build(kScene);
        truck = world.Find("Truck")->GetComponent<Rigidbody2D>();
        camera = &world.Find("Main Camera")->transform();
    }
};
}  // namespace

// The truck stands at (20, 2), so the camera begins 10 behind it and 4 below, and should settle
// level with it and 9.9 ahead, at x = 29.9.
TEST(CameraFollowTest, StartsFourBelowTheTruckThenEasesUpAndAhead) {
    Chase c;
    c.Frames(1);
    // After the first frame's late update it has already moved a little from (10, -2, -15.84).
    Vector3 p = c.camera->position();
    EXPECT_NEAR(p.z, -15.84f, 0.01f);
    // The start is y = -2; the margin of 1 allows for the first easing step but not for a camera
    // that begins at the truck's height.
    EXPECT_LT(p.y, 2 - 4 + 1.0f);
    EXPECT_TRUE(Log::Contains("1.77778"));  // the aspect ratio, written once
    c.Frames(300);
    p = c.camera->position();
    EXPECT_NEAR(p.y, 2, 0.01f);
    EXPECT_NEAR(p.x, 20 + 9.9f, 0.01f);
    EXPECT_NEAR(p.z, -15.84f, 0.01f);  // a standing truck: the closest distance
}

TEST(CameraFollowTest, DistanceFollowsSpeedBetweenItsLimits) {
    struct Case {
        int width, height;
        float speed, distance;
    };
    // On the wide screen a speed of 22 lies between the limits and gives a distance of 22, while 0
    // and 40 are held at 15.84 and 29.7. The narrow screen has closer limits, 12 and 18.
    const Case cases[] = {{1280, 720, 0, 15.84f}, {1280, 720, 22, 22}, {1280, 720, 40, 29.7f},
                          {1024, 768, 0, 12}, {1024, 768, 40, 18}};
    for (const auto& k : cases) {
        Chase c(k.width, k.height);
        c.Frames(1);
        for (int i = 0; i < 1200; ++i) {  // the zoom eases in slowly
            // Set again before every frame, so the speed is the wanted one throughout the long
            // easing.
            c.truck->SetVelocity({k.speed, 0});
            c.Frames(1);
        }
        // The truck moves in the plane z = 0 and the camera looks on from negative z, so the
        // distance is the negated z.
        EXPECT_NEAR(-c.camera->position().z, k.distance, 0.05f) << k.width << "x" << k.height << " at " << k.speed;
    }
}

// The limit is 1.4. Compared as floats, 1.4f would equal it and count as wide; as a double it
// falls just below and counts as narrow.
TEST(CameraFollowTest, TheNarrowScreenTestIsMadeInDoublePrecision) {
    EXPECT_TRUE(CameraFollow::IsNarrow(1.4f));  // 1.39999998 as a double
    EXPECT_TRUE(CameraFollow::IsNarrow(4.0f / 3.0f));
    // The next float above 1.4f, already over the limit when widened to double.
    EXPECT_FALSE(CameraFollow::IsNarrow(1.4000001f));
    EXPECT_FALSE(CameraFollow::IsNarrow(19.5f / 9.0f));
}

TEST(BackgroundLayersTest, BackdropTilesLeapfrogBothWays) {
    Chase c;
    auto* follow = c.world.Find("Backdrop")->GetComponent<BackgroundFollow>();
    c.Frames(1);
    const float w = 20.48f;
    // Reads by place in the list, not by tile: 0 is the left tile and 1 the right one, and the two
    // swap places when one leaps over the other.
    auto tileX = [&](int i) { return follow->backgrounds()[static_cast<size_t>(i)]->transform().localPosition().x; };
    EXPECT_EQ(follow->backgrounds()[0]->name(), "Tile1");
    // Forward past the right tile: the left one goes to the right end.
    c.truck->transform().SetPosition({31, 2, 0});
    // The truck at 31 is past the right tile's 30.48, so Tile1 goes from 10 to 30.48 + 20.48 =
    // 50.96 and Tile2 becomes the left one.
    c.Frames(1);
    EXPECT_EQ(follow->backgrounds()[0]->name(), "Tile2");
    EXPECT_NEAR(tileX(1), 30.48f + w, 1e-3f);
    // Backward past the left tile: the right one comes back to the left end.
    c.truck->transform().SetPosition({29, 2, 0});
    // Now 29 is short of the left tile's 30.48, so Tile1 returns from 50.96 to 30.48 - 20.48 = 10.
    c.Frames(1);
    EXPECT_EQ(follow->backgrounds()[0]->name(), "Tile1");
    EXPECT_NEAR(tileX(0), 30.48f - w, 1e-3f);
    // In between nothing moves.
    float before = tileX(0);
    // Between the tiles at 10 and 30.48, so neither limit is crossed.
    c.truck->transform().SetPosition({20, 2, 0});
    c.Frames(1);
    EXPECT_FLOAT_EQ(tileX(0), before);
    EXPECT_EQ(follow->backgrounds()[0]->name(), "Tile1");
}

TEST(BackgroundLayersTest, FrontAndScrollingLayersDriftByTheirFactors) {
    Chase c;
    c.Frames(1);
    Vector3 front0 = c.world.Find("Front")->transform().position();
    Vector3 clouds0 = c.world.Find("Clouds")->transform().position();
    for (int i = 0; i < 60; ++i) {
        c.truck->SetVelocity({10, 4});
        c.Frames(1);
    }
    Vector3 front = c.world.Find("Front")->transform().position();
    Vector3 clouds = c.world.Find("Clouds")->transform().position();
    EXPECT_NEAR(front.x - front0.x, -0.07f * 10, 0.02f);       // one second of 10 m/s
    // The front layer drifts half as strongly in height: 4 m/s for a second gives -0.14, against
    // -0.7 sideways for 10 m/s.
    EXPECT_NEAR(front.y - front0.y, -0.07f * 4 * 0.5f, 0.01f);
    EXPECT_NEAR(clouds.x - clouds0.x, -0.5f * 10, 0.1f);
    // The truck climbs all the while, yet the scrolling layers keep their height.
    EXPECT_FLOAT_EQ(clouds.y, clouds0.y);
    // The three cloud layers start at the same place, so one starting position serves for all. A
    // negative speed carries a layer along with the truck, here by +5.
    EXPECT_FLOAT_EQ(c.world.Find("StillClouds")->transform().position().x, clouds0.x);
    EXPECT_NEAR(c.world.Find("WithClouds")->transform().position().x - clouds0.x, 5, 0.1f);
}

TEST(BackgroundLayersTest, NothingMovesWhilePaused) {
    Chase c;
    c.Frames(5);
    Vector3 camera = c.camera->position();
    // After only five frames the camera has just begun to ease towards its place, and the truck is
    // given a speed as well, so there is something for the pause to hold back.
    Time::SetTimeScale(0);
    c.truck->SetVelocity({10, 0});
    c.Frames(30);
    // The time scale outlives this test's world and would leave later tests standing still.
    Time::SetTimeScale(1);
    EXPECT_EQ(c.camera->position(), camera);
}

// With ConstantPixelSize the canvas is as wide as the screen, 2400 units. The 1280 wide picture is
// stretched to that with its height kept, and the 3000 wide one already covers the screen and
// stays.
TEST(BackgroundResizerTest, WidensOnlyAPictureNarrowerThanTheScreen) {
    LevelWorld level;
    Screen::SetSize(2400, 1080);
    level.Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}, {"type": "RectTransform"}],
      "children": [
        {"name": "Narrow", "components": [{"type": "RectTransform", "sizeDelta": [1280, 300]}, {"type": "BackgroundResizer"}]},
        {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [3000, 300]}, {"type": "BackgroundResizer"}]}]}]})");
    level.Frames(3);
    EXPECT_FLOAT_EQ(level.world.Find("Narrow")->GetComponent<RectTransform>()->sizeDelta.x, 2400);
    EXPECT_FLOAT_EQ(level.world.Find("Narrow")->GetComponent<RectTransform>()->sizeDelta.y, 300);
    EXPECT_FLOAT_EQ(level.world.Find("Wide")->GetComponent<RectTransform>()->sizeDelta.x, 3000);
}
