/*
 * Checks how collider shapes are built and how they behave once simulated. The first part calls
 * SplitIntoConvexPieces directly and judges the pieces by convexity, corner count and total area.
 * The rest puts polygon, edge, box and circle colliders into a physics world, steps it, and reads
 * resting heights or logged contacts. Outlines that cannot form a shape must yield no pieces, and
 * their colliders must report that they are not simulated.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/core/Log.h"
#include "platform/physics/ConvexSplit.h"

namespace physics_test {
namespace {

// Takes the cross product at each run of three corners, wrapping around at the end. A left turn is
// positive: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1. Zero fails too, so repeated corners and
// corners on a straight line are rejected along with clockwise ones.
bool IsConvexCcw(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
    }
    return true;
}

struct SplitCase {
    const char* name;
    std::vector<Vector2> outline;
    // A range, because an outline may be cut in more than one valid way; 0 to 0 marks an outline
    // that must be refused.
    size_t minPieces, maxPieces;
};

class ConvexSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConvexSplitTest, PiecesAreConvexSmallAndCoverTheOutline) {
    const auto& c = GetParam();
    auto pieces = SplitIntoConvexPieces(c.outline);
    EXPECT_GE(pieces.size(), c.minPieces);
    EXPECT_LE(pieces.size(), c.maxPieces);
    float area = 0;
    for (const auto& piece : pieces) {
        EXPECT_TRUE(IsConvexCcw(piece));
        // The limit of eight corners is why the convex twelve-cornered outline still has to be
        // cut.
        EXPECT_LE(piece.size(), 8u);
        area += SignedArea(piece);
    }
    // Equal areas show that the pieces leave no gap and do not overlap. fabs is needed because a
    // clockwise outline has a negative area while its pieces are counterclockwise. Refused
    // outlines have no pieces to add up.
    if (!pieces.empty()) {
        EXPECT_NEAR(area, std::fabs(SignedArea(c.outline)), 1e-4);
    }
}

std::vector<Vector2> RegularPolygon(int corners) {
    std::vector<Vector2> p;
    for (int i = 0; i < corners; ++i) p.push_back(Rotate({1, 0}, 360.0f * i / corners));
    return p;
}

// The L has one inward corner and needs one cut; the U has two and needs at least three pieces.
// The clockwise square must lose its repeated and collinear corners, or IsConvexCcw would reject
// the piece. Names become part of the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    All, ConvexSplitTest,
    ::testing::Values(
        SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        SplitCase{"ClockwiseWithRepeatsAndCollinear", {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0.5f}, {1, 0}}, 1, 1},
        SplitCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
        SplitCase{"UShape", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 4},
        SplitCase{"TwelveCorners", RegularPolygon(12), 2, 3},
        SplitCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0},
        SplitCase{"Flat", {{0, 0}, {1, 0}, {2, 0}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using ColliderShapeTest = PhysicsFixture;

TEST_F(ColliderShapeTest, ConcavePolygonHoldsABallInItsNotch) {
    GameObject& cup = Make("Cup", {0, 0});
    // The notch is 1 wide, from x = -0.5 to 0.5, so a ball 0.6 across fits in and rests at 1 + 0.3
    // = 1.3.
    cup.AddComponent<PolygonCollider2D>().SetPoints({{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {0.5f, 2}, {0.5f, 1}, {-0.5f, 1}, {-0.5f, 2}, {-1.5f, 2}});
    GameObject& ball = DynamicCircle("Ball", {0, 4}, 0.3f);
    Step(150);
    // On the notch's floor (y = 1), not on the outline's hull (y = 2).
    EXPECT_NEAR(ball.transform().position().y, 1.3f, 0.03f);
}

TEST_F(ColliderShapeTest, EdgeChainIsGroundFromAboveAndOneContactAlongItsEdges) {
    std::vector<Vector2> hill;
    for (int i = 0; i <= 40; ++i) hill.push_back({i * 0.5f, -i * 0.1f});  // a gentle slope down to the right
    GameObject& terrain = Make("Terrain", {0, 0});
    terrain.SetTag("Ground");
    terrain.AddComponent<EdgeCollider2D>().SetPoints(hill);
    GameObject& ball = DynamicCircle("Ball", {1, 1}, 0.25f);
    auto& log = ball.AddComponent<ContactLog>();
    ASSERT_GT(StepUntil([&] { return log.Count("CollisionEnter") > 0; }), 0);
    Step(150);
    EXPECT_GT(ball.transform().position().x, 6);  // it rolled across many edges
    EXPECT_GT(ball.transform().position().y, -ball.transform().position().x * 0.2f);  // above the surface
    EXPECT_EQ(log.Count("CollisionEnter"), 1);
    EXPECT_EQ(log.Count("CollisionExit"), 0);
    // The step with the Enter reports no Stay, so the 150 steps after it give exactly 150, however
    // many edges the ball crosses.
    EXPECT_EQ(log.Count("CollisionStay"), 150);
}

struct ScaleCase {
    const char* name;
    bool circle;
    Vector3 scale;
    float restingHeight;
};

class ColliderScaleTest : public PhysicsFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, ShapeFollowsTheObjectsScale) {
    const auto& c = GetParam();
    Ground("Ground", -10, 10);
    GameObject& o = Make("Thing", {0, 3});
    o.transform().SetLocalScale(c.scale);
    // Rotation is frozen so that the height at rest depends on the scaled shape alone and not on a
    // tilt.
    o.AddComponent<Rigidbody2D>().SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    if (c.circle) o.AddComponent<CircleCollider2D>();
    else o.AddComponent<BoxCollider2D>();
    Step(150);
    EXPECT_NEAR(o.transform().position().y, c.restingHeight, 0.03f);
}

// The unscaled box is 1 high and the circle has radius 0.5, so the centre rests at half the scaled
// height: 0.5 * 3 = 1.5 for the tall box. A negative x scale must still give a solid box, and the
// circle uses 3, the larger of its two scales.
INSTANTIATE_TEST_SUITE_P(All, ColliderScaleTest,
                         ::testing::Values(ScaleCase{"Box", false, {1, 1, 1}, 0.5f},
                                           ScaleCase{"TallBox", false, {1, 3, 1}, 1.5f},
                                           ScaleCase{"MirroredBox", false, {-2, 2, 1}, 1.0f},
                                           ScaleCase{"CircleTakesTheLargerScale", true, {3, 1, 1}, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderShapeTest, UnusableShapesAreLoggedAndLeftOut) {
    // Cleared so that the message found below comes from this test.
    Log::Clear();
    GameObject& o = Make("Odd", {0, 0});
    auto& polygon = o.AddComponent<PolygonCollider2D>();
    polygon.SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_FALSE(polygon.IsSimulated());
    EXPECT_TRUE(Log::Contains("Polygon collider on 'Odd'"));
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.SetRadius(0);
    EXPECT_FALSE(circle.IsSimulated());
    // A valid outline must bring the same collider back to life after the refused one.
    polygon.SetPoints({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(polygon.IsSimulated());
    // The zero-radius circle is still attached, and a step must cope with it.
    Step();
}

}  // namespace
}  // namespace physics_test
