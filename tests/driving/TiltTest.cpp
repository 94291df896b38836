// The tilt: the chassis' rotation read in -180..180, the centre of mass moved against it and the
// small upward push, on the ground, in the air and on the self-driving truck. A chassis without
// wheels floats without gravity, so its speed after one step is the push alone.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

struct TiltCase {
    bool selfDriving;
    float rotation;
    bool grounded;
    float reads;         // rotation as the controller sees it
    float comShift;      // centre of mass x, less the marker's x
    float push;          // vertical impulse
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << (c.selfDriving ? "self-driving" : c.grounded ? "grounded" : "in the air") << " at " << c.rotation << " degrees";
}

class TiltWorld : public DrivingWorld {
protected:
    TruckController& Make(bool selfDriving) {
        NoGravity();
        TruckController* truck = selfDriving ? static_cast<TruckController*>(&AddTruck<CarControllerAI>({}, {}, false))
                                             : &AddTruck<CarControllerNew>({}, {}, false);
        Step();
        return *truck;
    }
};

class Tilt : public TiltWorld, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(Tilt, ReadsTheRotationInHalfTurnsAndLeansTheCentreOfMassAgainstIt) {
    const TiltCase c = GetParam();
    TruckController& truck = Make(c.selfDriving);
    Chassis().transform().SetRotation(c.rotation);
    truck.isGrounded = c.grounded;
    Step();
    EXPECT_NEAR(truck.rotation, c.reads, 1e-3f);
    EXPECT_NEAR(truck.tx, c.reads / 25, 1e-4f);
    const Vector2 centre = Chassis().centerOfMass();
    EXPECT_NEAR(centre.x, c.comShift, 1e-4f);  // the marker sits at (0, -0.3)
    EXPECT_NEAR(centre.y, -0.3f, 1e-4f);
    EXPECT_NEAR(Chassis().velocity().y, c.push / Chassis().mass(), 1e-6f);
    EXPECT_NEAR(Chassis().velocity().x, 0, 1e-6f) << "the push is straight up";
}

// tx = reads / 25. Ground: centre x - 0.1 tx, push tx / 20 * 0.015 at (m.x, 0); air: centre x - 0.2 tx,
// push tx / 60 * 0.2; self-driving: centre x - 0.4 tx, push tx / 20 * 0.035, always as on the ground.
INSTANTIATE_TEST_SUITE_P(Cases, Tilt,
                         ::testing::Values(TiltCase{false, 190, true, -170, 0.68f, -0.0051f},
                                           TiltCase{false, 190, false, -170, 1.36f, -6.8f / 60 * 0.2f},
                                           TiltCase{false, 550, true, -170, 0.68f, -0.0051f},
                                           TiltCase{false, 180, true, 180, -0.72f, 7.2f / 20 * 0.015f},
                                           TiltCase{false, 25, false, 25, -0.2f, 1.0f / 60 * 0.2f},
                                           TiltCase{false, -30, true, -30, 0.12f, -1.2f / 20 * 0.015f},
                                           TiltCase{true, 190, false, -170, 2.72f, -6.8f / 20 * 0.035f}));

struct BendCase {
    bool selfDriving;
    bool grounded;
    float factor;  // of dt in the spin bending
};
void PrintTo(const BendCase& c, std::ostream* os) {
    *os << (c.selfDriving ? "self-driving" : c.grounded ? "grounded" : "in the air");
}

class SpinBending : public TiltWorld, public ::testing::WithParamInterface<BendCase> {};

// omega = Lerp(omega, omega * tx, dt), three times as fast on the self-driving truck.
TEST_P(SpinBending, BendsTheChassisSpinByTheTilt) {
    const BendCase c = GetParam();
    TruckController& truck = Make(c.selfDriving);
    Chassis().transform().SetRotation(190);
    Chassis().SetAngularVelocity(100);
    truck.isGrounded = c.grounded;
    Step();
    // The push turns the chassis by a small fraction of a degree per second as well.
    EXPECT_NEAR(Chassis().angularVelocity(), Mathf::Lerp(100, -680, kStep * c.factor), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinBending,
                         ::testing::Values(BendCase{false, true, 1}, BendCase{false, false, 1}, BendCase{true, false, 3}));

}  // namespace
}  // namespace driving_test
