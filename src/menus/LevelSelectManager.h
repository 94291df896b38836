#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// The level grid of the world being played: each level button shows `levelPassed` when the level
// is passed, the first level not passed shows `levelNext`, the ones after it `levelPending`; every
// level not passed can be pressed (a passed one keeps what the scene gives it). Drawn once, when
// the grid is created, from the level progress record.
class LevelSelectManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> levelButtons;  // level 1 first; at most 9
    std::string levelPassed;
    std::string levelNext;
    std::string levelPending;

    void Awake() override;
    const std::array<int, 9>& levelStatus() const { return levelStatus_; }

private:
    std::array<int, 9> levelStatus_{};
    bool flag_ = false;  // the next-level picture is given
};
