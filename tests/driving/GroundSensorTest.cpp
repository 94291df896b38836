// The ground sensor under the truck: contact with ground beginning is a landing, continuing
// contact keeps the truck grounded, its end lifts it. Only colliders tagged "Ground" count.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

class GroundSensor : public DrivingWorld {
protected:
    // The truck is dropped from 0.3 m, as if after a jump.
    void Drop(const std::vector<json>& ground) {
        Build(ground);
        truck = &AddTruck({0, 1.7f, 0});
        truck->canJump = false;
    }
    CarControllerNew* truck = nullptr;
};

TEST_F(GroundSensor, LeavingOneOfTwoGroundPiecesLiftsTheTruckUntilTheNextStep) {
    // A patch between the wheels, under the sensor but touching nothing solid of the truck.
    json patch = Ground("Patch", -0.3f, 0.3f);
    patch["position"] = {0, -0.45};
    Drop({Ground(), patch});
    Step(60);
    ASSERT_TRUE(truck->canJump) << "the landing re-arms the jump";
    ASSERT_TRUE(truck->isGrounded);
    ASSERT_NEAR(Chassis().position().y, 1.35f, 0.05f);

    world.Find("Patch")->SetActive(false);
    EXPECT_FALSE(truck->isGrounded) << "one contact ended";
    Step();
    EXPECT_TRUE(truck->isGrounded) << "the step reports the contact that goes on";
}

TEST_F(GroundSensor, ColliderTaggedOtherwiseIsNotGround) {
    Drop({Ground("Floor", -50, 50, "Untagged")});
    Step(60);
    ASSERT_NEAR(Chassis().position().y, 1.35f, 0.05f) << "the truck stands on it";
    EXPECT_FALSE(truck->isGrounded);
    EXPECT_FALSE(truck->canJump);
}

TEST_F(GroundSensor, AfterTheFinishGroundStillGroundsTheTruckButNoLongerReArmsTheJump) {
    Drop({Ground()});
    truck->isEnabled = false;
    Step(60);
    EXPECT_TRUE(truck->isGrounded);
    EXPECT_FALSE(truck->canJump);
}

}  // namespace
}  // namespace driving_test
