#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Canvas;
}
class PauseButton;

// The finish line. When the level is created it hides the panels, writes "Level N" into the
// level label and shows one of its two decorations. When the truck's coin sensor crosses it, it
// takes the controls and the pause away, and plays the celebration (LevelCompletedAnimation):
// the truck stops and hops, fireworks, applause, balloons to pop, and 11.3 s after the finish the
// completed panel with the coins of this run; then the level is recorded as passed, unless this
// was a kid-car ride.
class LevelEnd : public engine::Component {
public:
    engine::Ref<engine::GameObject> baloons;    // the balloon group, inactive until the celebration
    engine::Ref<engine::GameObject> fireworks;  // inactive until the celebration
    engine::Ref<engine::GameObject> sprite1;    // two decorations; one shows in each run
    engine::Ref<engine::GameObject> sprite2;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool finished() const { return finished_; }
    bool completed() const { return completed_; }  // the completed panel is up
    std::optional<double> finishedAt() const { return finishedAt_; }  // game time of the crossing

    // Seconds from the crossing to the completed panel.
    static constexpr float kCelebration = 11.3f;

private:
    engine::Routine LevelCompletedAnimation(engine::Ref<engine::GameObject> coinSensor);
    void ShowCompletedPanel();

    engine::Ref<engine::GameObject> panelOverlay_;
    engine::Ref<engine::GameObject> panelCompleted_;
    engine::Ref<engine::Canvas> canvas_;
    bool finished_ = false;
    engine::Ref<PauseButton> pauseButton_;
    std::vector<engine::Ref<engine::GameObject>> gameplayButtons_;
    bool completed_ = false;
    std::optional<double> finishedAt_;
};
