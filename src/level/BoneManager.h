#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

// The level's bone counter, on the object under which the level's bones lie. A collected bone
// becomes a coin icon in the level's UI that flies to the counter (the "BoneTween" point),
// shrinking and fading; on arrival the counter's bone pictures bounce and the coins are credited:
// to this run (coinsCollected) and to the child's total, stored at once as "CoinCount".
class BoneManager : public engine::Component {
public:
    int coinsCollected = 0;  // gained in this run of the level

    void Awake() override;
    // A bone of that kind (its tag) was collected: its coin icon starts its flight.
    void BoneCollected(std::string tag);
    // The icon reached the counter: credits its value and removes it.
    void UpdateBoneCount(engine::GameObject& boneUI);
    // A celebration balloon popped.
    void BaloonPopped();

    int numberOfCoins() const { return numberOfCoins_; }
    int baloonsPopped() const { return baloonsPopped_; }  // in this run, for the run's report

    // What an icon (or bone) of that tag is worth: 2 for "Coin2", 10 for "Coin10", else 1.
    static int ValueOf(const std::string& tag);

private:
    void Credit(int value);

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::Transform> coinCollector_;
    engine::Ref<engine::Text> coinCount_;
    int numberOfCoins_ = 0;
    int baloonsPopped_ = 0;
    std::vector<engine::Ref<engine::GameObject>> boneAnimations_;
};
