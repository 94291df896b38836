// With the game's own sounds, templates and sound service: a press of the gas pedal in a vehicle
// sounds that vehicle's horn, recognisably its own among all the horns of its kind.
#include "ListeningWorld.h"
#include "driving/CarInput.h"
#include "driving/DrivingComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/PlayerPrefs.h"

namespace audio_test {
namespace {

struct Vehicle {
    bool monsterTruck;
    int number;  // 1-based, as stored
};

// Serves as template file name, test name and printed value, so it has to stay unique and made of
// letters and digits: {false, 4} gives KidCar4.
std::string Name(const Vehicle& v) { return (v.monsterTruck ? "MonsterTruck" : "KidCar") + std::to_string(v.number); }
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Vehicle.
void PrintTo(const Vehicle& v, std::ostream* os) { *os << Name(v); }

class HornOfTheVehicle : public ListeningWorld, public ::testing::WithParamInterface<Vehicle> {
protected:
    HornOfTheVehicle() : sounds(std::filesystem::path(BONERALLY_CONTENT_DIR) / "sounds") {
        RegisterDrivingComponents();
        ContentLoader::SetContentRoot(BONERALLY_CONTENT_DIR);
        ContentLoader::InstallResourceLoaders();
        // Set after the standard loaders so that clips come from this fixture's library. The
        // lambda holds this, so it must not be called once the fixture is gone.
        Resources::SetLoader<const AudioClip>([this](const std::string& name) { return sounds.Get(name); });
    }
    SoundLibrary sounds;
    PhysicsWorld physics{world};
};

TEST_P(HornOfTheVehicle, GasPedalSoundsItsOwnHorn) {
    const Vehicle v = GetParam();
    // Stored before the world is built, so the choice is in place when the components start. Each
    // kind of vehicle has its own key.
    PlayerPrefs::SetInt(v.monsterTruck ? "SelectedCar" : "KidCarSelectedSpin", v.number);
    const std::string folder = v.monsterTruck ? "MonsterTrucks/" : "KidCars/";
    Build(world, {{{"template", "Services/SoundManager"}},
                  {{"name", "Ground"},
                   {"tag", "Ground"},
                   {"components", {{{"type", "EdgeCollider2D"}, {"points", {{-20, 0}, {20, 0}}}}}}},
                  {{"template", folder + Name(v)}, {"position", {0, 2.2}}},
                  {{"name", "Controls"}, {"components", {{{"type", "CarInput"}}}}}});
    // Only the horn is listened to: the engine keeps quiet.
    world.FindWithTag("Player")->GetComponent<AudioSource>()->Stop();
    // 21 frames are 0.35 s of game time, in which the controls must find the vehicle; the
    // assertion below stops the test if they have not.
    for (int frame = 0; frame < 21; ++frame) world.Frame(1.0f / 60);
    CarInput& controls = *world.FindObjectOfType<CarInput>();
    ASSERT_TRUE(controls.carController) << "the controls found the truck";

    controls.Gas();
    const SoundFingerprint heard = Fingerprint(Listen(2.5f), audio.SampleRate());
    // Must agree with the ranges in AllVehicles, and a horn clip must exist for each number up to
    // it.
    const int count = v.monsterTruck ? 9 : 8;
    std::vector<float> distances;
    for (int i = 1; i <= count; ++i) {
        auto clip = sounds.Get(std::string(v.monsterTruck ? "horn_truck_" : "horn_kidcar_") + std::to_string(i));
        ASSERT_NE(clip, nullptr);
        // Horn i lands at index i - 1, which is why 1 is added to the nearest index below.
        distances.push_back(FingerprintDistance(heard, Fingerprint(*clip)));
    }
    const auto nearest = std::min_element(distances.begin(), distances.end()) - distances.begin();
    EXPECT_EQ(nearest + 1, v.number) << Name(v) << " sounded another horn";
    auto others = distances;
    // The nearest horn is taken out so that the minimum of the rest is the runner-up. The match
    // must be less than half as far: with a runner-up at 0.5, a distance of 0.2 passes and 0.3
    // fails.
    others.erase(others.begin() + nearest);
    EXPECT_LT(distances[nearest] * 2, *std::min_element(others.begin(), others.end()))
        << "the horn heard is not clearly its own";
}

// Gives 9 + 8 = 17 cases, each run with a fresh fixture and so a new world.
std::vector<Vehicle> AllVehicles() {
    std::vector<Vehicle> all;
    for (int n = 1; n <= 9; ++n) all.push_back({true, n});
    for (int n = 1; n <= 8; ++n) all.push_back({false, n});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Vehicles, HornOfTheVehicle, ::testing::ValuesIn(AllVehicles()),
                         [](const ::testing::TestParamInfo<Vehicle>& info) { return Name(info.param); });

}  // namespace
}  // namespace audio_test
