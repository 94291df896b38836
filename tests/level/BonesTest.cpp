// Bones and the coin counter: a collected bone's icon flies to the counter, and only its arrival
// counts, in this run and in the stored total.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "LevelPlay.h"
#include "platform/anim/Animator.h"
#include "level/UICoinText.h"
#include "platform/ui/Image.h"

namespace level_test {
namespace {

// Bones within reach of the standing truck: the tests that use this never press the gas, yet
// expect the bone to be collected within a second or two.
json BonesOnTheTruck(const json& bones) { return ShortLevel({{"bones", bones}}); }

// The icon of that kind in flight, so kind 2 is looked up as "Coin2UI", or null when there is
// none. The tests read null turning to an object as the collection, and the object turning to null
// as the arrival.
GameObject* Icon(World& world, int kind) { return world.Find("Coin" + std::to_string(kind) + "UI"); }

// Handed to LevelPlay as its last argument, so that the total is already stored when the counter
// first shows its text.
void StoreCoins(std::int32_t coins) { PlayerPrefs::SetInt("CoinCount", coins); }

TEST(BonesTest, EachKindFliesToTheCounterShrinkingAndFadingAndCountsWhenItArrives) {
    struct Case {
        int kind;
        float madeScale;  // the template's own for a plain bone
        float arrivalScale;
        int sound;
        int value;
    };
    // Kinds 1 and 2 share a sound and kind 10 has its own. A bone worth 10 starts at scale 2.0 and
    // arrives at 0.8.
    const Case cases[] = {{1, 1.0f, 0.5f, kCoin, 1}, {2, 1.5f, 0.8f, kCoin, 2}, {10, 2.0f, 0.8f, kCoin10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a bone worth " + std::to_string(c.kind));
        LevelPlay level(BonesOnTheTruck({{{"kind", c.kind}, {"x", 0}, {"above", 1.2}}}), "Test3", {}, [] { StoreCoins(5); });
        EXPECT_EQ(level.TextOf("CoinCount"), "5");  // the stored total, from the start
        ASSERT_TRUE(level.Until([&] { return Icon(level.world, c.kind) != nullptr; }, 1)) << "the bone was never collected";
        GameObject* icon = Icon(level.world, c.kind);
        // The flight time checked below is measured from this frame, the first in which the icon
        // was seen.
        const int collected = level.frame();
        EXPECT_EQ(icon->transform().parent()->gameObject().name(), "LevelUI");
        // Made at its kind's scale, and one frame into shrinking since.
        EXPECT_NEAR(icon->transform().localScale().x, Mathf::Lerp(c.madeScale, c.arrivalScale, ApplyEase(Ease::OutQuad, LevelPlay::kFrame / 0.7f)), 1e-4);
        level.Frames(6);
        EXPECT_TRUE(level.HeardSince(c.sound, 0));
        // For a 10 the left side is true, so the plain coin sound must be absent; for kinds 1 and
        // 2 it is false, so that sound must be there.
        EXPECT_EQ(c.sound == kCoin10, !level.HeardSince(kCoin, 0)) << "one sound for each kind";
        // The bone itself is gone at once, long before it counts.
        EXPECT_EQ(level.world.Find("Bones")->transform().childCount(), 0u);

        Vector3 lastScale;
        float lastAlpha = 1;
        // The icon is gone once it has arrived, so its final scale and opacity can't be read
        // afterwards. Sampling after each frame leaves the values of the last frame in which it
        // existed.
        level.afterFrame = [&] {
            if (GameObject* flying = Icon(level.world, c.kind)) {
                lastScale = flying->transform().localScale();
                lastAlpha = flying->GetComponent<Image>()->color.a;
            }
        };
        // Together with the six frames above this still falls short of the 0.7 s flight.
        level.Seconds(0.5);
        EXPECT_EQ(level.Bones().coinsCollected, 0) << "nothing counts before the icon arrives";
        EXPECT_EQ(level.TextOf("CoinCount"), "5");
        EXPECT_LT(lastAlpha, 0.3f);
        ASSERT_TRUE(level.Until([&] { return Icon(level.world, c.kind) == nullptr; }, 0.5));
        EXPECT_NEAR((level.frame() - collected) * LevelPlay::kFrame, 0.7, 0.05);
        EXPECT_NEAR(lastScale.x, c.arrivalScale, 0.02f);
        EXPECT_EQ(lastAlpha, 0);
        EXPECT_EQ(level.Bones().coinsCollected, c.value);
        EXPECT_EQ(level.TextOf("CoinCount"), std::to_string(5 + c.value));
        EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 5 + c.value);
        EXPECT_EQ(level.world.Find("CounterBone")->GetComponent<Animator>()->currentState(), "Bounce");
    }
}

// The stored total stays within what the counter shows: a total at the top of an int, or one bone
// short of the ceiling, stops at the ceiling (it once ran past and showed -2147483592); a negative
// one counts from 0, said once in the log.
TEST(BonesTest, TheTotalStopsAtTheCeilingAndANegativeOneCountsFromZero) {
    struct Case {
        std::int32_t stored;
        std::string shown, after;  // at the start, and once a bone worth 2 has arrived
        std::size_t said;
    };
    // A stored number out of range is logged, but reaching the ceiling by collecting is not:
    // 999998 + 2 stops at 999999 with nothing said. The lowest int is written as a subtraction
    // because 2147483648 doesn't fit an int.
    const Case cases[] = {{2147483647, "999999", "999999", 1},
                          {999998, "999998", "999999", 0},
                          {-5, "0", "2", 1},
                          {-2147483647 - 1, "0", "2", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Cleared before the level is made, so that lines logged while it starts count towards
        // this case and those of the case before do not.
        Log::Clear();
        LevelPlay level(BonesOnTheTruck({{{"kind", 2}, {"x", 0}, {"above", 1.2}}}), "Test3", {}, [&] { StoreCoins(c.stored); });
        EXPECT_EQ(level.TextOf("CoinCount"), c.shown);
        // The run's own count isn't held back by the ceiling: it reaches 2 even where the total
        // can't grow.
        ASSERT_TRUE(level.Until([&] { return level.Bones().coinsCollected == 2; }, 2));
        EXPECT_EQ(level.TextOf("CoinCount"), c.after);
        EXPECT_EQ(std::to_string(PlayerPrefs::GetInt("CoinCount")), c.after);
        EXPECT_EQ(Log::Count("CoinCount"), c.said) << ::testing::PrintToString(Log::Lines());
    }
}

// The two kinds differ so that their icons have different names and can be found side by side.
TEST(BonesTest, TwoBonesInOneFrameFlyTogetherAndBothCount) {
    LevelPlay level(BonesOnTheTruck({{{"kind", 1}, {"x", -0.5}, {"above", 1.0}}, {{"kind", 2}, {"x", 0.6}, {"above", 1.6}}}));
    size_t mostFlying = 0;
    level.afterFrame = [&] {
        mostFlying = std::max(mostFlying, static_cast<size_t>((Icon(level.world, 1) != nullptr) + (Icon(level.world, 2) != nullptr)));
    };
    // Leaves half a second for the collecting on top of the 0.7 s flight.
    level.Seconds(1.2);
    EXPECT_EQ(mostFlying, 2u);
    EXPECT_EQ(level.Bones().coinsCollected, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 3);
}

TEST(BonesTest, AnIconInFlightWhenTheLevelIsLeftIsNotCounted) {
    LevelPlay level(BonesOnTheTruck({{{"kind", 10}, {"x", 0}, {"above", 1.2}}}), "Test3", {}, [] { StoreCoins(7); });
    ASSERT_TRUE(level.Until([&] { return Icon(level.world, 10) != nullptr; }, 1));
    level.Tap("PauseButton");
    level.Tap("ButtonMenu");
    EXPECT_EQ(level.Scene(), "LevelSelect");
    // Longer than a whole flight, so an icon that still arrived after the scene change would show
    // as 17 in the total.
    level.Seconds(1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 7);
}

TEST(BonesTest, APauseHoldsIconsInFlightUnderItsOverlayUntilTheGameGoesOn) {
    LevelPlay level(BonesOnTheTruck({{{"kind", 2}, {"x", 0}, {"above", 1.2}}}));
    ASSERT_TRUE(level.Until([&] { return Icon(level.world, 2) != nullptr; }, 1));
    // 0.2 s of the 0.7 s flight is used up here, leaving about 0.5 s for after the pause; hence
    // the limit of 0.6 s at the end.
    level.Seconds(0.2);
    level.Tap("PauseButton");
    // Drawn in sibling order: the icon before the overlay, the pause button and the panels.
    std::vector<std::string> order;
    for (Transform* child : level.world.Find("LevelUI")->transform().children()) order.push_back(child->gameObject().name());
    // A name that isn't found gets the place past the end, so a missing icon fails every
    // comparison below.
    auto place = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    for (const char* over : {"PanelOverlay", "PauseButton", "PanelPause", "PanelCompleted"})
        EXPECT_LT(place("Coin2UI"), place(over)) << over;
    const Vector3 held = Icon(level.world, 2)->transform().position();
    // Over four times the length of a flight: an icon that ignored the pause would have arrived
    // and counted by now.
    level.Seconds(3);
    ASSERT_NE(Icon(level.world, 2), nullptr);
    EXPECT_EQ(Icon(level.world, 2)->transform().position(), held);
    EXPECT_EQ(level.Bones().coinsCollected, 0);
    level.Tap("ButtonContinue");
    EXPECT_TRUE(level.Until([&] { return level.Bones().coinsCollected == 2; }, 0.6));
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST(UICoinTextTest, ShowsTheStoredTotalWhenMadeAndWhenAskedAgain) {
    LevelWorld level;
    // Stored before the build, because the label takes its first text when the component is made.
    PlayerPrefs::SetInt("CoinCount", 12);
    level.Build(R"({"objects": [{"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "UICoinText"}]}]})");
    Text* label = level.world.Find("Coins")->GetComponent<Text>();
    EXPECT_EQ(label->text, "12");
    PlayerPrefs::SetInt("CoinCount", 20);
    level.world.FindObjectOfType<UICoinText>()->UpdateCoinCount();
    EXPECT_EQ(label->text, "20");
}

}  // namespace
}  // namespace level_test
