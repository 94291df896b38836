/*
 * Checks how a transform turns local placement into world placement and back, and what a change of
 * parent does to placement, sibling order and active state. Each test builds a small hierarchy in
 * its own World; vectors are compared with a tolerance of 1e-4 per axis.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    World world;
    auto& parent = world.CreateGameObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = world.CreateGameObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalRotation(100);

    // Scale, then rotate, then move: (1,0) doubles to (2,0), turns by 90 degrees to (0,2) and
    // shifts to (10,2).
    ExpectNear(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().rotation(), 190, 1e-4f);
    child.transform().SetPosition({4, 6, 0});
    ExpectNear(child.transform().position(), {4, 6, 0});
    // The reverse way: (4,6) less (10,0) is (-6,6), turned back by 90 degrees (6,6), halved (3,3).
    ExpectNear(child.transform().localPosition(), {3, 3, 0});
    child.transform().SetRotation(-30);
    // Angles read back as a positive turn, so -30 becomes 330.
    EXPECT_NEAR(child.transform().rotation(), 330, 1e-4f);

    // Along its own axes: the child faces world 330 degrees.
    child.transform().SetPosition({0, 0, 0});
    child.transform().Translate({1, 0, 0});
    // One world unit along 330 degrees is (0.866, -0.5); the parent's scale of 2 does not stretch
    // the step.
    ExpectNear(child.transform().position(), {0.8660254f, -0.5f, 0});
}

TEST(TransformTest, ReparentingKeepsLocalPlacementUnlessAskedAndSiblingOrderMoves) {
    World world;
    auto& a = world.CreateGameObject("a");
    a.transform().SetLocalPosition({5, 5, 0});
    auto& t = world.CreateGameObject("t");
    t.transform().SetLocalPosition({1, 0, 0});
    t.transform().SetParent(&a.transform());
    ExpectNear(t.transform().position(), {6, 5, 0});
    // With true the world position is kept, so the local position becomes (6,5).
    t.transform().SetParent(nullptr, true);
    ExpectNear(t.transform().position(), {6, 5, 0});

    auto& b = world.CreateGameObject("b", &a.transform());
    auto& c = world.CreateGameObject("c", &a.transform());
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetChild(0), &c.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    // A parent can never move under its own child.
    a.transform().SetParent(&b.transform());
    // The call above has no effect, and a stays a root.
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(TransformTest, MovingUnderAnInactiveParentDeactivatesInHierarchy) {
    World world;
    auto& hidden = world.CreateGameObject("hidden");
    hidden.SetActive(false);
    auto& o = world.CreateGameObject("o");
    EXPECT_TRUE(o.activeInHierarchy());
    o.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_TRUE(o.activeSelf());
}
