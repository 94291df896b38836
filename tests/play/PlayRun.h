#pragma once
// One headless run of the program's game through the Game class, with a scripted input written to
// a temporary folder that also holds the run's data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "driving/CarControllerNew.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TempDir.h"

namespace play_test {

using namespace engine;
using nlohmann::json;

using test_support::TempDir;

// Which vehicle the test track gets: a monster truck or a kid car, by its number.
struct Vehicle {
    bool monsterTruck = true;
    int number = 1;
    std::string Name() const { return (monsterTruck ? "MonsterTruck" : "KidCar") + std::to_string(number); }
};
inline void PrintTo(const Vehicle& v, std::ostream* os) { *os << v.Name(); }

// The nine monster trucks and the eight kid cars.
inline std::vector<Vehicle> AllVehicles() {
    std::vector<Vehicle> all;
    for (int n = 1; n <= 9; ++n) all.push_back({true, n});
    for (int n = 1; n <= 8; ++n) all.push_back({false, n});
    return all;
}

class PlayRun {
public:
    // With `prefs`, the data folder starts with those preferences and no vehicle is asked for: a
    // level makes the one they choose.
    explicit PlayRun(const json& script, Vehicle vehicle = {}, const std::string& scene = "TestTrack",
                     const json& prefs = nullptr) {
        Log::SetEcho(false);
        const auto file = dir_ / "input.json";
        std::ofstream(file) << script.dump();
        Options o;
        o.headless = true;
        o.scene = scene;
        o.inputScript = file.string();
        o.dataDir = (dir_ / "data").string();
        o.seed = 1;
        if (!prefs.is_null()) {
            std::filesystem::create_directories(o.dataDir);
            std::ofstream(std::filesystem::path(o.dataDir) / "prefs.json") << prefs.dump();
        } else if (vehicle.monsterTruck) {
            o.truck = vehicle.number;  // always say which vehicle: the choice is remembered for the whole process
        } else {
            o.kidCar = vehicle.number;
        }
        game_ = std::make_unique<Game>(o);
    }
    std::filesystem::path dataDir() const { return dir_ / "data"; }

    // Plays the frames that end within that time, or until `stop` holds after a frame; false if
    // the game stopped.
    bool Play(double seconds, const std::function<bool()>& stop = {}) {
        const double end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() + Game::FixedFrameTime() <= end + 1e-6) {
            if (!game_->Frame(Game::FixedFrameTime())) return false;
            if (onFrame) onFrame();
            if (stop && stop()) return true;
        }
        return true;
    }

    Game& game() { return *game_; }
    CarControllerNew& Truck() { return *game_->world().FindObjectOfType<CarControllerNew>(); }
    Rigidbody2D& Chassis() { return *game_->world().FindWithTag("Player")->GetComponent<Rigidbody2D>(); }
    Vector3 Position() { return game_->world().FindWithTag("Player")->transform().position(); }
    // The chassis' tilt in -180..180 degrees.
    float Tilt() {
        float r = game_->world().FindWithTag("Player")->transform().rotation();
        return r > 180 ? r - 360 : r;
    }

    std::function<void()> onFrame;  // after every frame

private:
    TempDir dir_{"play"};
    std::unique_ptr<Game> game_;
};

// A script holding the gas pedal (or another control) from 0.5 s for that long.
inline json Hold(const std::string& control, double seconds) {
    return json::array({{{"at", 0.5}, {"press", "ui:" + control}}, {{"at", 0.5 + seconds}, {"release", "ui:" + control}}});
}

}  // namespace play_test
