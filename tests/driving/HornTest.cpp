// The gas pedal sounds the vehicle's own horn, chosen by the stored number: "SelectedCar" for a
// monster truck (1 when absent), "KidCarSelectedSpin" for a kid car (0 when absent). A number
// outside the list sounds nothing. Each test horn is a steady tone of its own pitch.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

float TruckHorn(int index) { return 400.0f + 100.0f * static_cast<float>(index); }
float KidHorn(int index) { return 1300.0f + 100.0f * static_cast<float>(index); }

json Horns() {
    json trucks = json::array(), kids = json::array();
    for (int i = 0; i < 9; ++i) trucks.push_back("tone:" + std::to_string(TruckHorn(i)) + ":0.3");
    for (int i = 0; i < 8; ++i) kids.push_back("tone:" + std::to_string(KidHorn(i)) + ":0.3");
    return {{"monsterTruckHorns", trucks}, {"kidCarsHorns", kids}};
}

class Horn : public ListeningWorld {
protected:
    void Make(bool monsterTruck) {
        NoGravity();
        Build({SoundService(Horns()), {{"name", "Controls"}, {"components", {{{"type", "CarInput"}}}}}});
        truck = &AddTruck({}, {{"isMonsterTruck", monsterTruck}}, false);
        controls = world.FindObjectOfType<CarInput>();
    }
    // The pitch of what sounds next, or 0 for silence.
    float Heard() {
        const auto mix = Listen(0.25f);
        Listen(0.1f);  // let it end before the next
        return Rms(mix) < 1e-5f ? 0.0f : DominantFrequency(mix, audio.SampleRate());
    }
    CarControllerNew* truck = nullptr;
    CarInput* controls = nullptr;
};

struct HornCase {
    bool monsterTruck;
    std::optional<int> stored;  // the vehicle's stored number; nullopt: never stored
    float pitch;                // 0: no horn
};
void PrintTo(const HornCase& c, std::ostream* os) {
    *os << (c.monsterTruck ? "monster truck" : "kid car") << " stored as ";
    if (c.stored) *os << *c.stored;
    else *os << "nothing";
}

class HornByNumber : public Horn, public ::testing::WithParamInterface<HornCase> {};

TEST_P(HornByNumber, GasSoundsTheStoredVehiclesHorn) {
    const HornCase c = GetParam();
    if (c.stored) PlayerPrefs::SetInt(c.monsterTruck ? "SelectedCar" : "KidCarSelectedSpin", *c.stored);
    Make(c.monsterTruck);
    Run(0.35f);
    controls->Gas();
    EXPECT_NEAR(Heard(), c.pitch, 3.0f);
    EXPECT_EQ(truck->HoriTemp, 1.0f) << "the truck drives whatever the horn";
}

INSTANTIATE_TEST_SUITE_P(Cases, HornByNumber,
                         ::testing::Values(HornCase{true, 3, TruckHorn(2)}, HornCase{true, std::nullopt, TruckHorn(0)},
                                           HornCase{true, 9, TruckHorn(8)}, HornCase{true, 12, TruckHorn(0)}, HornCase{true, 0, TruckHorn(0)},
                                           HornCase{false, 5, KidHorn(4)}, HornCase{false, 8, KidHorn(7)},
                                           HornCase{false, std::nullopt, 0}, HornCase{false, 9, 0}));

TEST_F(Horn, EveryPressSoundsAgainAndReadsTheNumberAfresh) {
    PlayerPrefs::SetInt("SelectedCar", 2);
    Make(true);
    Run(0.35f);
    controls->Gas();
    EXPECT_NEAR(Heard(), TruckHorn(1), 3.0f);
    controls->Gas();
    EXPECT_NEAR(Heard(), TruckHorn(1), 3.0f) << "already driving forward";
    PlayerPrefs::SetInt("SelectedCar", 7);
    controls->Gas();
    EXPECT_NEAR(Heard(), TruckHorn(6), 3.0f);
}

TEST_F(Horn, ControlsDoNothingBeforeTheTruckIsFound) {
    Make(true);
    Run(0.2f);
    ASSERT_FALSE(controls->carController);
    controls->Gas();
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_EQ(truck->HoriTemp, 0.0f);
    controls->Jump();
    EXPECT_TRUE(truck->canJump);
    controls->Brake();
    EXPECT_EQ(truck->HoriTemp, 0.0f);
    Run(1.2f);
    EXPECT_EQ(Picture(), "normal") << "no picture sequence ran";
    ASSERT_EQ(controls->carController.get(), truck);
}

}  // namespace
}  // namespace driving_test
