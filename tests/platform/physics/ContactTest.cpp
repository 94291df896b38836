/*
 * Steps small scenes and checks which contact callbacks reach which objects, how often and in what
 * order. ContactLog components record each callback as text such as "CollisionEnter:Ground" and
 * can run a hook, which some tests use to copy contact details or to change the scene from inside
 * a callback. A lasting contact gives one Enter, a Stay in each later step and one Exit, with
 * solid pairs reported as Collision and pairs with a sensor as Trigger. Several tests count steps,
 * so their numbers depend on the step length of 0.02 s.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, SolidContactBeginsOnceContinuesEveryStepAndEnds) {
    auto& groundLog = Ground("Ground", -5, 5).AddComponent<ContactLog>();
    GameObject& crate = DynamicBox("Crate", {0, 0.6f});
    auto& crateLog = crate.AddComponent<ContactLog>();

    // Holds one side's view of the first collision, copied inside the callback so that it can be
    // checked after the step.
    struct Seen {
        std::string other, own, object;
        Rigidbody2D* body = nullptr;
        Rigidbody2D* ownBody = nullptr;
        int points = 0;
        Vector2 normal, relativeVelocity;
    } crateSide, groundSide;
    // Builds a hook that fills seen once: after the first call other is no longer empty and later
    // contacts are skipped. The hook keeps a reference, so seen must live as long as the world is
    // stepped.
    auto capture = [](Seen& seen) {
        return [&seen](Collision2D& c) {
            if (!seen.other.empty()) return;
            // GetContact(0) is read only when there is a point to read.
            seen = {c.collider().name(), c.otherCollider().name(), c.gameObject().name(), c.rigidbody(),
                    c.otherRigidbody(), c.contactCount(), c.contactCount() ? c.GetContact(0).normal : Vector2{},
                    c.relativeVelocity()};
        };
    };
    crateLog.onCollision = capture(crateSide);
    groundLog.onCollision = capture(groundSide);

    ASSERT_GT(StepUntil([&] { return !crateLog.entries.empty(); }), 0);
    EXPECT_EQ(crateLog.entries, std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(groundLog.entries, std::vector<std::string>{"CollisionEnter:Crate"});

    EXPECT_EQ(crateSide.other, "Ground");
    EXPECT_EQ(crateSide.own, "Crate");
    EXPECT_EQ(crateSide.object, "Ground");
    // The ground has no Rigidbody2D, so the crate sees no body on the other side, while the ground
    // sees the crate's.
    EXPECT_EQ(crateSide.body, nullptr);
    EXPECT_EQ(crateSide.ownBody, &Body(crate));
    // A box lying flat touches with both of its lower corners.
    EXPECT_EQ(crateSide.points, 2);
    EXPECT_NEAR(crateSide.normal.y, 1, 1e-4);  // points at the side that receives it
    EXPECT_NEAR(groundSide.normal.y, -1, 1e-4);
    EXPECT_EQ(groundSide.body, &Body(crate));
    EXPECT_GT(crateSide.relativeVelocity.y, 0);  // the ground comes up at the falling crate
    EXPECT_LT(groundSide.relativeVelocity.y, 0);

    for (int step = 1; step <= 10; ++step) {
        Step();
        // The Enter step gave no Stay, so the count equals the number of steps since.
        ASSERT_EQ(crateLog.Count("CollisionStay", "Ground"), step);
        ASSERT_EQ(groundLog.Count("CollisionStay", "Crate"), step);
    }
    EXPECT_TRUE(crate.GetComponent<Collider2D>()->IsTouching(*world.Find("Ground")->GetComponent<Collider2D>()));

    // Weight and speed are removed before the move so that the crate hangs still, clear of the
    // ground, and no new contact can begin.
    Body(crate).SetGravityScale(0);
    Body(crate).SetVelocity({});
    crate.transform().SetPosition({0, 5});
    Step();
    EXPECT_EQ(crateLog.Count("CollisionExit", "Ground"), 1);
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate"), 1);
    size_t seen = crateLog.entries.size();
    Step(5);
    EXPECT_EQ(crateLog.entries.size(), seen);
    EXPECT_EQ(crateLog.Count("CollisionEnter"), 1);
}

// Neither child has a body of its own, so both belong to the truck's. Each child hears about its
// own collider, and the truck hears about both, once per contact. The chassis gets no TriggerEnter
// although the sensor overlaps it, since the two share a body.
TEST_F(ContactTest, ColliderBelowABodyReportsToItsObjectAndToTheBodysObjectOnce) {
    Ground("Ground", -5, 5);
    GameObject& truck = Make("Truck", {0, 1});
    truck.AddComponent<Rigidbody2D>();
    auto& truckLog = truck.AddComponent<ContactLog>();
    GameObject& chassis = Make("Chassis", {0, 0}, &truck.transform());
    chassis.AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
    auto& chassisLog = chassis.AddComponent<ContactLog>();
    GameObject& sensor = Make("GroundSensor", {0, -0.4f}, &truck.transform());
    sensor.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& sensorLog = sensor.AddComponent<ContactLog>();

    // The sensor reaches 0.9 below the truck's centre and the chassis only 0.25, so the sensor's
    // Enter has already come when the chassis lands.
    ASSERT_GT(StepUntil([&] { return chassisLog.Count("CollisionEnter") > 0; }), 0);
    EXPECT_EQ(chassisLog.Count("CollisionEnter", "Ground"), 1);
    EXPECT_EQ(chassisLog.Count("TriggerEnter"), 0);
    EXPECT_EQ(sensorLog.Count("TriggerEnter", "Ground"), 1);
    EXPECT_EQ(sensorLog.Count("CollisionEnter"), 0);
    EXPECT_EQ(truckLog.Count("CollisionEnter", "Ground"), 1);
    EXPECT_EQ(truckLog.Count("TriggerEnter", "Ground"), 1);
    EXPECT_EQ(sensor.GetComponent<Collider2D>()->attachedRigidbody(), truck.GetComponent<Rigidbody2D>());
}

TEST_F(ContactTest, SensorAgainstSensorBeginsContinuesAndEnds) {
    GameObject& zone = Make("Zone", {0, 0});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& probe = Make("Probe", {-3, 0});
    auto& body = probe.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetVelocity({5, 0});
    probe.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& probeLog = probe.AddComponent<ContactLog>();

    // 60 steps are 1.2 s, which takes the probe from x = -3 to 3, well past the zone.
    Step(60);
    for (auto* log : {&zoneLog, &probeLog}) {
        const std::string other = log == &zoneLog ? "Probe" : "Zone";
        EXPECT_EQ(log->Count("TriggerEnter", other), 1);
        EXPECT_EQ(log->Count("TriggerExit", other), 1);
        EXPECT_EQ(log->Count("Collision"), 0);
        // The overlap runs from x = -1 to 1, 2 m at 5 m/s or 20 steps. The first of them is the
        // Enter, which leaves about 19 stays.
        int stays = log->Count("TriggerStay", other);
        // Overlap lasts while the 1 m probe crosses the 1 m zone at 5 m/s: about 0.4 s.
        EXPECT_NEAR(stays, 19, 2);
        EXPECT_EQ(log->entries.front(), "TriggerEnter:" + other);
        EXPECT_EQ(log->entries.back(), "TriggerExit:" + other);
    }
    EXPECT_EQ(body.velocity(), (Vector2{5, 0}));  // triggers push nothing
}

// Mirrors the truck's ground sensor: on the ground while any ground contact begins or continues.
class GroundFlag : public Component {
public:
    bool grounded = false;
    // The or keeps the flag set when a collider without the tag reports in the same step.
    void OnTriggerEnter2D(Collider2D& o) override { grounded |= o.CompareTag("Ground"); }
    void OnTriggerStay2D(Collider2D& o) override { grounded |= o.CompareTag("Ground"); }
    // Clears the flag even if another piece of ground is still underneath; that piece's next Stay
    // sets it again.
    void OnTriggerExit2D(Collider2D& o) override {
        if (o.CompareTag("Ground")) grounded = false;
    }
};

// The probe is 1 m wide and moves at 2 m/s, so it lies over both pieces for about 0.5 s, or 25
// steps. In 150 steps it travels 6 m, to x = 4, and has left both.
TEST_F(ContactTest, SensorOverTwoGroundPiecesEntersAndExitsEachAndReadsUngroundedForOneStep) {
    Ground("GroundA", -3, 0);
    Ground("GroundB", 0, 3);
    GameObject& probe = Make("Probe", {-2, 0});
    auto& body = probe.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetVelocity({2, 0});
    probe.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& log = probe.AddComponent<ContactLog>();
    auto& flag = probe.AddComponent<GroundFlag>();

    int exitAStep = -1;
    std::vector<bool> groundedAfterStep;
    for (int step = 0; step < 150; ++step) {
        Step();
        groundedAfterStep.push_back(flag.grounded);
        // Remembers the first step after which the Exit from GroundA is in the log; it is also the
        // index of that step in groundedAfterStep.
        if (exitAStep < 0 && log.Count("TriggerExit", "GroundA") == 1) exitAStep = step;
    }
    EXPECT_EQ(log.Count("TriggerEnter", "GroundA"), 1);
    EXPECT_EQ(log.Count("TriggerEnter", "GroundB"), 1);
    EXPECT_EQ(log.Count("TriggerExit", "GroundA"), 1);
    EXPECT_EQ(log.Count("TriggerExit", "GroundB"), 1);
    EXPECT_LT(log.IndexOf("TriggerEnter:GroundB"), log.IndexOf("TriggerExit:GroundA"));  // both under it a while
    // Must be above 0, because the entry before it is read next.
    ASSERT_GT(exitAStep, 0);
    EXPECT_TRUE(groundedAfterStep[static_cast<size_t>(exitAStep) - 1]);
    EXPECT_FALSE(groundedAfterStep[static_cast<size_t>(exitAStep)]);  // the Exit came after B's Stay
    EXPECT_TRUE(groundedAfterStep[static_cast<size_t>(exitAStep) + 1]);
    EXPECT_FALSE(groundedAfterStep.back());
}

enum class Removal { DestroyObject, DeactivateObject, DisableCollider };

class RemovalWhileTouching : public PhysicsFixture, public ::testing::WithParamInterface<Removal> {};

// The crate stands on the ground and against the wall, so its removal has to end two contacts,
// although the callback that causes it belongs to just one of them.
TEST_P(RemovalWhileTouching, OtherSideGetsOneExitAndNothingMore) {
    auto& groundLog = Ground("Ground", -5, 5).AddComponent<ContactLog>();
    GameObject& wall = Make("Wall", {1, 0.5f});  // touching the crate's right side
    wall.AddComponent<BoxCollider2D>();
    auto& wallLog = wall.AddComponent<ContactLog>();
    GameObject& crate = DynamicBox("Crate", {0, 0.5f});
    auto& crateLog = crate.AddComponent<ContactLog>();
    // Lets the test ask whether the crate is gone without touching the destroyed object.
    Ref<GameObject> crateRef = crate.ref();
    const int bodiesBefore = physics.bodyCount();

    Step(3);
    ASSERT_EQ(groundLog.Count("CollisionEnter", "Crate"), 1);
    ASSERT_EQ(wallLog.Count("CollisionEnter", "Crate"), 1);
    // The ground's own callback removes the crate, in the middle of the contact delivery.
    bool done = false;
    groundLog.onEvent = [&](const std::string& kind, Collider2D&) {
        // done limits this to one removal. It stays true, so the crate is not removed again when a
        // later case switches it back on.
        if (kind != "CollisionStay" || done) return;
        done = true;
        switch (GetParam()) {
            case Removal::DestroyObject: world.Destroy(crate); break;
            case Removal::DeactivateObject: crate.SetActive(false); break;
            case Removal::DisableCollider: crate.GetComponent<Collider2D>()->SetEnabled(false); break;
        }
    };
    Step();
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate"), 1);
    // The wall's Stay of the same step either came before the removal or not at all.
    EXPECT_EQ(wallLog.entries.back(), "CollisionExit:Crate");
    // Taken after the step with the removal, so a Stay delivered earlier in that step is not
    // counted against the check below.
    const int staysBefore = groundLog.Count("CollisionStay");
    Step(5);
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate"), 1);
    EXPECT_EQ(wallLog.Count("CollisionExit", "Crate"), 1);
    EXPECT_EQ(groundLog.Count("CollisionStay"), staysBefore);
    // The wall and the ground have no bodies and form no pair, so nothing is left once the crate
    // is out.
    EXPECT_EQ(physics.touchingPairCount(), 0);

    switch (GetParam()) {
        case Removal::DestroyObject:
            EXPECT_TRUE(crateRef.empty());
            EXPECT_EQ(physics.bodyCount(), bodiesBefore - 1);
            break;
        case Removal::DeactivateObject:
            EXPECT_EQ(crateLog.Count("CollisionExit"), 0);  // an inactive object hears nothing
            crate.SetActive(true);
            Step(2);
            // Coming back counts as a new contact, so both sides get a second Enter.
            EXPECT_EQ(groundLog.Count("CollisionEnter", "Crate"), 2);
            EXPECT_EQ(wallLog.Count("CollisionEnter", "Crate"), 2);
            break;
        case Removal::DisableCollider:
            EXPECT_EQ(crateLog.Count("CollisionExit", "Ground"), 1);  // its other components still listen
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(All, RemovalWhileTouching,
                         ::testing::Values(Removal::DestroyObject, Removal::DeactivateObject, Removal::DisableCollider));

// The switch is made while the collision is being reported. The solid contact must first be closed
// with its Exit, and the same pair then starts over as a trigger, which no longer holds the ball
// up.
TEST_F(ContactTest, BecomingATriggerInsideEnterEndsTheCollisionAndFallsThrough) {
    Ground("Ground", -5, 5);
    GameObject& ball = DynamicCircle("Ball", {0, 2});
    auto& log = ball.AddComponent<ContactLog>();
    log.onEvent = [&](const std::string& kind, Collider2D&) {
        // The kind is checked because the hook also runs for the trigger callbacks that follow.
        if (kind == "CollisionEnter") ball.GetComponent<Collider2D>()->SetIsTrigger(true);
    };
    Step(150);
    EXPECT_EQ(log.Count("CollisionEnter", "Ground"), 1);
    EXPECT_EQ(log.Count("CollisionExit", "Ground"), 1);
    EXPECT_EQ(log.Count("TriggerEnter", "Ground"), 1);
    EXPECT_EQ(log.Count("TriggerExit", "Ground"), 1);
    EXPECT_LT(log.IndexOf("CollisionExit:Ground"), log.IndexOf("TriggerEnter:Ground"));
    // Below the ground, which shows that the ball really passed through and was not just reported
    // differently.
    EXPECT_LT(ball.transform().position().y, -2);
}

}  // namespace
}  // namespace physics_test
