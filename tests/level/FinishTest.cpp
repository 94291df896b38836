// The finish line and its celebration: what the crossing takes away, the timeline from the truck
// stopping to the completed panel, the coins it shows, and the level recorded as passed.
#include <map>

#include "LevelPlay.h"
#include "driving/CarControllerNew.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "progress/LevelMap.h"

namespace level_test {
namespace {

std::vector<Rigidbody2D*> TruckBodies(World& world) {
    return {world.FindWithTag("Player")->GetComponent<Rigidbody2D>(), world.Find("BackWheel")->GetComponent<Rigidbody2D>(),
            world.Find("FrontWheel")->GetComponent<Rigidbody2D>()};
}

TEST(FinishTest, TheCelebrationRunsItsTimelineFromTheCrossingToTheCompletedPanel) {
    LevelPlay level(ShortLevel({{"bones", {{{"kind", 2}, {"x", 8}, {"above", 1.2}}}}}));
    // When each step was first seen, in frames after the crossing.
    std::map<std::string, int> seen;
    int crossed = -1;
    auto mark = [&](const std::string& what, bool now) {
        if (now && crossed >= 0 && !seen.contains(what)) seen[what] = level.frame() - crossed;
    };
    level.afterFrame = [&] {
        if (crossed < 0 && level.Finish().finished()) crossed = level.frame();
        auto bodies = TruckBodies(level.world);
        mark("dynamic again", bodies[0]->bodyType() == RigidbodyType2D::Dynamic && seen.contains("stopped"));
        mark("stopped", bodies[0]->bodyType() == RigidbodyType2D::Kinematic);
        mark("fireworks", level.Shown("Fireworks"));
        mark("hop", level.Truck().GetComponent<Rigidbody2D>()->velocity().y > 1);
        mark("balloons", level.Shown("Balloons"));
        mark("panel", level.Shown("PanelCompleted") && level.Shown("PanelOverlay"));
    };
    level.DriveToTheFinish();

    // At the crossing: the truck's controls, the pause and the pedals are taken away, and it stops.
    auto* controller = level.world.FindObjectOfType<CarControllerNew>();
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(level.Pause().enabled());
    EXPECT_FALSE(level.Pause().GetComponent<Button>()->enabled());
    for (const char* pedal : {"GasPedal", "BrakePedal", "JumpButton"}) {
        EXPECT_FALSE(level.world.Find(pedal)->GetComponent<Button>()->enabled()) << pedal;
        EXPECT_EQ(level.world.Find(pedal)->GetComponent<PointerTrigger>(), nullptr) << pedal;
    }
    for (Rigidbody2D* body : TruckBodies(level.world)) {
        EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
        EXPECT_EQ(body->constraints(), RigidbodyConstraints2D::FreezeRotation);
    }
    EXPECT_EQ(level.State(), "celebrating");
    EXPECT_NEAR(*LevelReport(level.world)["finishedAt"].get_ptr<const double*>(), Time::time(), 1e-6);
    // The controls fade within half a second, so that they look as off as they are.
    auto opacity = [&](const char* control) { return level.world.Find(control)->GetComponent<Image>()->color.a; };
    for (const char* control : {"GasPedal", "BrakePedal", "JumpButton", "PauseButton"}) EXPECT_GT(opacity(control), 0.9f) << control;
    level.Seconds(0.5);
    for (const char* control : {"GasPedal", "BrakePedal", "JumpButton", "PauseButton"}) EXPECT_NEAR(opacity(control), 0.3f, 0.01f) << control;

    level.Seconds(LevelEnd::kCelebration - 0.6);
    EXPECT_EQ(level.State(), "celebrating");
    EXPECT_FALSE(seen.contains("panel"));
    level.Seconds(0.2);
    EXPECT_EQ(level.State(), "completed");

    auto at = [&](const char* what) { return seen.contains(what) ? seen[what] * LevelPlay::kFrame : -1.0f; };
    const float frame = LevelPlay::kFrame;
    EXPECT_NEAR(at("stopped"), 0, frame);
    EXPECT_NEAR(at("dynamic again"), 0.3, 2 * frame);
    EXPECT_NEAR(at("fireworks"), 0.3, 2 * frame);
    EXPECT_NEAR(at("hop"), 1.3, 4 * frame);
    EXPECT_NEAR(at("balloons"), 4.8, 2 * frame);
    EXPECT_NEAR(at("panel"), LevelEnd::kCelebration, 2 * frame);
    for (Rigidbody2D* wheel : {TruckBodies(level.world)[1], TruckBodies(level.world)[2]})
        EXPECT_EQ(wheel->constraints(), RigidbodyConstraints2D::FreezeRotation) << "the wheels stay still";

    // What was heard, and when.
    auto firstHeard = [&](int hz) { return (level.FirstHeard(hz, crossed) - crossed) * frame; };
    EXPECT_NEAR(firstHeard(kFireworks), 0.3, 3 * frame);
    EXPECT_NEAR(firstHeard(kClapping), 1.3, 3 * frame);
    EXPECT_NEAR(firstHeard(kJump), 1.3, 3 * frame) << "the hop's jump";

    // The balloons went from the world's origin; a copy of the group waits in the canvas.
    std::vector<GameObject*> groups;
    for (Transform* child : level.world.Find("LevelUI")->transform().children())
        if (child->gameObject().name() == "Balloons") groups.push_back(&child->gameObject());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_EQ(groups[0]->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(groups[1]->activeSelf()) << "the copy, made before the group went";
    EXPECT_EQ(groups[1]->transform().childCount(), 12u);
    EXPECT_EQ(level.TextOf("CompletedCoins"), "x 2");
    EXPECT_EQ(level.Bones().coinsCollected, 2);
}

TEST(FinishTest, OnlyTheCoinSensorCrossesTheLineAndOnlyOnce) {
    {
        LevelPlay level(ShortLevel());
        level.Seconds(0.5);
        // Without its coin sensor the truck drives through the finish and nothing happens.
        level.world.Destroy(*level.world.FindWithTag("CoinTrigger"));
        level.HoldGas();
        ASSERT_TRUE(level.Until([&] { return level.Truck().transform().position().x > 30; }, 20));
        EXPECT_EQ(level.State(), "playing");
        EXPECT_TRUE(level.Pause().enabled());
    }
    LevelPlay again(ShortLevel());
    again.DriveToTheFinish();
    const double finishedAt = *again.Finish().finishedAt();
    int fireworks = 0;
    bool was = false;
    again.afterFrame = [&] {
        bool now = again.Shown("Fireworks");
        fireworks += now && !was;
        was = now;
    };
    again.Seconds(2);
    // Back out of the line and into it again.
    Transform& chassis = again.Truck().transform();
    chassis.SetPosition(chassis.position() + Vector3{-12, 0, 0});
    again.Seconds(0.5);
    chassis.SetPosition(chassis.position() + Vector3{12, 0, 0});
    again.Seconds(10);
    EXPECT_EQ(*again.Finish().finishedAt(), finishedAt);
    EXPECT_EQ(again.State(), "completed");
    EXPECT_EQ(fireworks, 1);
}

TEST(FinishTest, CoinsThatArriveBeforeThePanelCountOnItAndLaterOnesOnlyInTheTotal) {
    LevelPlay level(ShortLevel({{"bones", {{{"kind", 10}, {"x", 60}, {"above", 1.2}}, {{"kind", 2}, {"x", 65}, {"above", 1.2}}}}}));
    level.DriveToTheFinish();
    auto bones = level.world.Find("Bones")->transform().children();
    ASSERT_EQ(bones.size(), 2u);
    GameObject* ten = &bones[0]->gameObject();
    GameObject* two = &bones[1]->gameObject();
    const Vector3 truck = level.Truck().transform().position();
    Rigidbody2D* chassis = level.Truck().GetComponent<Rigidbody2D>();
    level.Seconds(2);
    ten->transform().SetPosition(truck);  // touched while the celebration runs
    chassis->WakeUp();                    // as a truck that meets a bone is
    level.Seconds(LevelEnd::kCelebration - 2 - 0.4);
    two->transform().SetPosition(truck);  // its icon arrives after the panel is up
    chassis->WakeUp();
    ASSERT_TRUE(level.Until([&] { return level.Finish().completed(); }, 1));
    EXPECT_EQ(level.TextOf("CompletedCoins"), "x 10");
    level.Seconds(1);
    EXPECT_EQ(level.TextOf("CompletedCoins"), "x 10");
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 12);
}

// Progress files written by hand: the themes' flags as the record holds them.
void WriteProgress(const std::map<std::string, std::vector<int>>& themes) {
    auto record = std::make_shared<UserData>();
    for (const auto& [theme, flags] : themes)
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i]) record->UnlockLevel(theme, static_cast<int>(i));
    UserData::instance = nullptr;  // as a new run: nothing read yet
}
std::vector<int> Flags(const std::string& theme) {
    UserData::instance = nullptr;
    UserData reader;
    UserData::instance->LoadConfiguration();
    std::vector<int> flags;
    for (int i = 0; i < 9; ++i) flags.push_back(UserData::instance->GetLevelStatus(theme, i));
    return flags;
}

TEST(FinishTest, TheLevelIsRecordedUnderTheChosenThemeAtItsIndexKeepingWhatTheFileHeld) {
    struct Case {
        const char* scene;
        const char* theme;  // "" when none was ever chosen
        const char* recordedAs;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {"Test1", "Desert", "Desert", {1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"Test9", "Desert", "Desert", {0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {"Test3", "Desert", "Desert", {0, 0, 1, 0, 0, 0, 0, 0, 0}},  // passed before: recorded again, as it was
        {"Test4", "", "Test", {0, 0, 0, 1, 0, 0, 0, 0, 0}},           // no theme ever chosen: the scene's
        {"Usa3", "Desert", "Usa", {1, 1, 1, 0, 0, 0, 0, 0, 0}},       // a level of a world started directly: its own
        {"Russia5", "", "Russia", {0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    const std::map<std::string, std::vector<int>> written = {{"Usa", {1, 1, 0, 0, 0, 0, 0, 0, 0}}, {"Desert", {0, 0, 1, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " in " + c.recordedAs);
        LevelPlay level(ShortLevel(), c.scene, {}, [&] {
            if (*c.theme) PlayerPrefs::SetString("SelectedTheme", c.theme);
            WriteProgress({{"Usa", {1, 1, 0, 0, 0, 0, 0, 0, 0}}, {"Desert", {0, 0, 1, 0, 0, 0, 0, 0, 0}}});
        });
        level.DriveToTheFinish();
        level.Seconds(LevelEnd::kCelebration + 0.1);
        ASSERT_EQ(level.State(), "completed");
        EXPECT_EQ(Flags(c.recordedAs), c.flags);
        for (const auto& [theme, flags] : written)
            if (theme != c.recordedAs) {
                EXPECT_EQ(Flags(theme), flags) << "the other themes stay";
            }
    }
}

}  // namespace
}  // namespace level_test
