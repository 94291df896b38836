/*
 * Checks the camera's geometry and its choice among several cameras without drawing anything.
 * Cameras are placed on the negative z side looking at the plane z = 0, and expected values come
 * from plain trigonometry on their distance to it. The screen size is global state that the
 * projection reads, so the fixture sets it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    // The world owns the object and its camera, so the returned reference is good for as long as
    // the fixture's world.
    Camera& MakeCamera(Vector3 at, std::string tag = "Untagged") {
        auto& o = world.CreateGameObject("Camera");
        o.SetTag(std::move(tag));
        o.transform().SetPosition(at);
        return o.AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, ScreenEdgesMeetThePlaneWhereTheFieldOfViewSays) {
    Camera& cam = MakeCamera({3, -2, -10});
    // 30 is half of a 60 degree vertical field of view: from 10 away the view reaches 10 *
    // tan(30°) = 5.77 up and, at 16:9, 10.26 sideways. Screen (0, 0) is the bottom left corner.
    float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
    float halfWidth = halfHeight * 1280.0f / 720.0f;
    Vector3 centre = cam.ScreenToWorldPoint({640, 360});
    EXPECT_NEAR(centre.x, 3, 1e-4);
    EXPECT_NEAR(centre.y, -2, 1e-4);
    EXPECT_EQ(centre.z, 0);
    Vector3 corner = cam.ScreenToWorldPoint({1280, 720});
    EXPECT_NEAR(corner.x, 3 + halfWidth, 1e-3);
    EXPECT_NEAR(corner.y, -2 + halfHeight, 1e-3);
    Vector3 origin = cam.ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(origin.x, 3 - halfWidth, 1e-3);
    EXPECT_NEAR(origin.y, -2 - halfHeight, 1e-3);
}

TEST_F(CameraTest, DistanceIsZoom) {
    Camera& cam = MakeCamera({0, 0, -8});
    Vector2 lo, hi;
    cam.VisibleRect(lo, hi);
    float near = hi.x - lo.x;
    cam.transform().SetPosition({0, 0, -16});
    EXPECT_FLOAT_EQ(cam.distance(), 16);
    cam.VisibleRect(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2 * near, 1e-3);
    // A layer behind the plane (z = 8) seen from 16 away looks like the plane seen from 24.
    cam.VisibleRect(lo, hi, 8);
    EXPECT_NEAR(hi.x - lo.x, 3 * near, 1e-3);
}

TEST_F(CameraTest, WorldToScreenUndoesScreenToWorld) {
    Camera& cam = MakeCamera({1.5f, 4, -12});
    for (float rotation : {0.0f, 30.0f, -90.0f}) {
        cam.transform().SetRotation(rotation);
        for (Vector2 p : {Vector2{0, 0}, Vector2{1280, 0}, Vector2{200, 650}, Vector2{640, 360}}) {
            Vector3 world = cam.ScreenToWorldPoint(p);
            Vector3 back = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, p.x, 0.05) << "rotation " << rotation;
            EXPECT_NEAR(back.y, p.y, 0.05) << "rotation " << rotation;
            // A screen point's z is its depth from the camera, here the 12 units to the plane, and
            // turning the camera must not change it.
            EXPECT_NEAR(back.z, 12, 1e-3);
        }
    }
}

TEST_F(CameraTest, AspectIsTheScreensInSinglePrecision) {
    Camera& cam = MakeCamera({0, 0, -10});
    // Resized after the camera exists, so an aspect stored at creation would fail here.
    Screen::SetSize(1400, 1000);
    EXPECT_EQ(cam.aspect(), 1.4f);
    // The game promotes it: 1.4f is a little below the double 1.4, so 1400x1000 counts as narrow.
    EXPECT_LT(static_cast<double>(cam.aspect()), 1.4);
    Screen::SetSize(2340, 1080);
    EXPECT_NEAR(cam.aspect(), 19.5 / 9, 1e-6);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, -10});
    Camera& tagged = MakeCamera({0, 0, -10}, "MainCamera");
    // The tag wins although the untagged camera was created first; without a usable tagged one,
    // any enabled camera stands in.
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // Enabled again first, so that the inactive object is the only reason for passing it over.
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
}

TEST_F(CameraTest, CamerasDrawByDepthThenCreation) {
    Camera& a = MakeCamera({0, 0, -10});
    Camera& b = MakeCamera({0, 0, -10});
    Camera& c = MakeCamera({0, 0, -10});
    // The depths reverse the order of creation, and b keeps its default, which sorts between -1
    // and 1.
    a.depth = 1;
    c.depth = -1;
    auto order = Camera::AllCameras(world);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &c);
    EXPECT_EQ(order[1], &b);
    EXPECT_EQ(order[2], &a);
}

}  // namespace
