#include "ChildRun.h"

#include <algorithm>
#include <cstdio>

#include "app/ChildPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/EdgeCollider2D.h"

namespace play_test {
namespace {

// A level's time: a minute to spare and a slow truck's pace over its track.
constexpr double kSpareSeconds = 60;
constexpr float kSlowestPace = 2.5f;  // m/s
// Stuck: no metre gained for this long.
constexpr double kStuckSeconds = 20;
// Until levels have a finish line, a level is driven to this far before its track's end.
constexpr float kGoalBeforeEnd = 40;

std::string Describe(const char* what, float x, float y, float tilt, float goal) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at x = %.1f m (y %.1f, tilted %.0f degrees) of %.0f", what, x, y, tilt, goal);
    return text;
}

}  // namespace

ChildRunOutcome DriveAsChild(const std::string& scene, Vehicle vehicle, const std::filesystem::path& dataDir) {
    Log::SetEcho(false);
    Options o;
    o.headless = true;
    o.scene = scene;
    o.dataDir = dataDir.string();
    o.seed = 1;
    if (vehicle.monsterTruck) o.truck = vehicle.number;
    else o.kidCar = vehicle.number;

    ChildRunOutcome out;
    Game game(o);
    World& world = game.world();
    ChildPlayer child(world);
    world.GetSystem<InputSystem>()->SetBackend(child);

    GameObject* ground = world.Find("Ground");
    GameObject* truck = world.FindWithTag("Player");
    if (!ground || !ground->GetComponent<EdgeCollider2D>() || !truck) {
        out.why = "the level has no ground or no truck";
        return out;
    }
    if (!world.Find(vehicle.Name())) {
        out.why = "the level made another vehicle than " + vehicle.Name();
        return out;
    }
    const std::vector<Vector2>& line = ground->GetComponent<EdgeCollider2D>()->points();
    float lowest = line.front().y;
    for (Vector2 p : line) lowest = std::min(lowest, p.y);
    const Ref<GameObject> chassis = truck->ref();
    const float start = truck->transform().position().x;
    out.goal = line.back().x - kGoalBeforeEnd;
    const double limit = kSpareSeconds + (out.goal - start) / kSlowestPace;

    float best = start;
    double bestAt = 0;
    while (true) {
        if (!game.Frame(Game::FixedFrameTime())) {
            out.why = "the game stopped: " + game.error();
            break;
        }
        if (!chassis) {
            out.why = "the truck is gone";
            break;
        }
        const Vector3 p = chassis->transform().position();
        float tilt = chassis->transform().rotation();
        if (tilt > 180) tilt -= 360;
        out.x = p.x;
        out.y = p.y;
        out.seconds = Time::time();
        if (p.x >= out.goal) {
            out.finished = true;
            break;
        }
        if (p.x > best + 1) {
            best = p.x;
            bestAt = out.seconds;
        }
        if (p.y < lowest - 20) {
            out.why = Describe("fell off the track", p.x, p.y, tilt, out.goal);
            break;
        }
        if (out.seconds - bestAt > kStuckSeconds) {
            out.why = Describe("stuck", p.x, p.y, tilt, out.goal);
            break;
        }
        if (out.seconds > limit) {
            out.why = Describe("out of time", p.x, p.y, tilt, out.goal);
            break;
        }
    }
    out.jumps = child.jumps();
    return out;
}

}  // namespace play_test
