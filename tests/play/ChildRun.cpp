#include "ChildRun.h"

#include <algorithm>
#include <cstdio>

#include "app/ChildPlayer.h"
#include "level/BoneManager.h"
#include "level/LevelEnd.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Renderer.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

namespace play_test {
namespace {

// A level's time: a minute to spare, a slow truck's pace from the start to the finish, and the
// celebration up to the completed panel.
constexpr double kSpareSeconds = 60;
constexpr float kSlowestPace = 2.5f;  // m/s
// Stuck: no metre gained for this long before the finish.
constexpr double kStuckSeconds = 20;

std::string Describe(const char* what, float x, float y, float tilt, float goal) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at x = %.1f m (y %.1f, tilted %.0f degrees), the finish at %.0f", what, x, y, tilt, goal);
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
    // The world the child picked before the level grid: the finish records the level under it.
    PlayerPrefs::SetString(prefs::SelectedTheme, scene.substr(0, scene.size() - 1));
    ChildPlayer child(world);
    world.GetSystem<InputSystem>()->SetBackend(child);
    // Nobody looks: the frames go undrawn (the drawing rules have tests of their own).
    world.RemoveSystem(game.renderer());

    GameObject* ground = world.Find("Ground");
    GameObject* truck = world.FindWithTag("Player");
    LevelEnd* finish = world.FindObjectOfType<LevelEnd>();
    if (!ground || !ground->GetComponent<EdgeCollider2D>() || !truck || !finish) {
        out.why = "the level lacks its ground, its truck or its finish line";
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
    out.goal = finish->transform().position().x;
    const double limit = kSpareSeconds + (out.goal - start) / kSlowestPace + LevelEnd::kCelebration;

    float best = start;
    double bestAt = 0;
    int jumps = -1;  // before the finish (the child goes on tapping while the truck stands there)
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
        if (finish->completed()) {
            // The panel the child sees, shown (it is hidden, so not found, until then).
            out.finished = world.FindWithTag("PanelCompleted") != nullptr;
            if (!out.finished) out.why = "the level was completed without showing its completed panel";
            break;
        }
        if (finish->finished() && jumps < 0) jumps = child.jumps();
        if (p.x > best + 1) {
            best = p.x;
            bestAt = out.seconds;
        }
        if (p.y < lowest - 20) {
            out.why = Describe("fell off the track", p.x, p.y, tilt, out.goal);
            break;
        }
        if (!finish->finished() && out.seconds - bestAt > kStuckSeconds) {
            out.why = Describe("stuck", p.x, p.y, tilt, out.goal);
            break;
        }
        if (out.seconds > limit) {
            out.why = Describe(finish->finished() ? "no completed panel after the finish" : "out of time", p.x, p.y, tilt, out.goal);
            break;
        }
    }
    if (auto* bones = world.FindObjectOfType<BoneManager>()) out.coins = bones->coinsCollected;
    out.jumps = jumps < 0 ? child.jumps() : jumps;
    return out;
}

}  // namespace play_test
