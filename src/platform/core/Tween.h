#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Transform;

enum class Ease { Linear, OutQuad, OutExpo, InQuad, InOutQuad };
float ApplyEase(Ease ease, float t);

// A running tween, configured fluently: tweens.Move(t, to, 0.5f).SetEase(Ease::OutExpo).OnComplete(f).
class Tween {
public:
    struct State;
    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> callback);
    void Cancel();
    bool running() const;

private:
    std::shared_ptr<State> state_;
};

// Advances tweens on game time (time scale 0 stops them). A tween whose target is destroyed ends
// quietly, without its completion callback.
class TweenRunner {
public:
    Tween Move(Transform& target, Vector3 worldTo, float duration);
    Tween MoveLocal(Transform& target, Vector3 localTo, float duration);
    Tween Scale(Transform& target, Vector3 to, float duration);
    // A value tween on anything: `life` ends it when the target goes; apply gets the eased 0..1.
    Tween Custom(std::weak_ptr<const void> life, float duration, std::function<void()> begin,
                 std::function<void(float)> apply);
    Tween Color(std::weak_ptr<const void> life, engine::Color from, engine::Color to, float duration,
                std::function<void(engine::Color)> set);

    void Advance(float dt);
    void Clear();
    size_t count() const { return tweens_.size(); }

private:
    std::vector<std::shared_ptr<Tween::State>> tweens_;
};

struct Tween::State {
    std::weak_ptr<const void> life;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool begun = false;
    bool cancelled = false;
    bool done = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> complete;
};

}  // namespace engine
