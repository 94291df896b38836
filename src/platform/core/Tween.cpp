/*
 * Animates values over time through a begin and an apply callback per tween. Custom registers a
 * shared state that the returned Tween also holds, so a caller can adjust or cancel it while
 * Advance steps it by dt. Move, MoveLocal and Scale read their start value once the delay has
 * passed, not at creation, so they start from wherever the target is by then. Cancelled and
 * finished tweens are dropped at the end of Advance.
 */
#include "platform/core/Tween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        // At t = 1 the formula gives only 1 - 2^-10, about 0.999, so the end is returned as 1
        // outright.
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InQuad: return t * t;
        // The halves meet at t = 0.5, where the second gives -1 + 3 * 0.5 = 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->complete = std::move(callback);
    return *this;
}
void Tween::Cancel() {
    if (state_) state_->cancelled = true;
}
bool Tween::running() const { return state_ && !state_->cancelled && !state_->done; }

Tween TweenRunner::Custom(std::weak_ptr<const void> life, float duration, std::function<void()> begin,
                          std::function<void(float)> apply) {
    auto s = std::make_shared<Tween::State>();
    s->life = std::move(life);
    s->duration = duration;
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    tweens_.push_back(s);
    return Tween(s);
}

namespace {
std::weak_ptr<const void> LifeOf(Transform& t) { return t.gameObject().weak_from_this(); }
}  // namespace

Tween TweenRunner::Move(Transform& target, Vector3 to, float duration) {
    // Shared because begin writes the start value and apply reads it, each through its own copy of
    // the pointer.
    auto from = std::make_shared<Vector3>();
    // A raw pointer does not keep the object alive; Advance checks life before it calls either
    // lambda.
    Transform* t = &target;
    return Custom(LifeOf(target), duration, [=] { *from = t->position(); },
                  [=](float k) { t->SetPosition(Mathf::Lerp(*from, to, k)); });
}

Tween TweenRunner::MoveLocal(Transform& target, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* t = &target;
    return Custom(LifeOf(target), duration, [=] { *from = t->localPosition(); },
                  [=](float k) { t->SetLocalPosition(Mathf::Lerp(*from, to, k)); });
}

Tween TweenRunner::Scale(Transform& target, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* t = &target;
    return Custom(LifeOf(target), duration, [=] { *from = t->localScale(); },
                  [=](float k) { t->SetLocalScale(Mathf::Lerp(*from, to, k)); });
}

Tween TweenRunner::Color(std::weak_ptr<const void> life, engine::Color from, engine::Color to, float duration,
                         std::function<void(engine::Color)> set) {
    return Custom(std::move(life), duration, nullptr,
                  [=, set = std::move(set)](float k) { set(Mathf::Lerp(from, to, k)); });
}

void TweenRunner::Advance(float dt) {
    // Callbacks may start new tweens; those join the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the shared pointer, since a callback that adds a tween may move the vector's
        // storage.
        auto s = tweens_[i];
        if (s->cancelled || s->done) continue;
        if (s->life.expired()) {
            s->cancelled = true;
            continue;
        }
        s->elapsed += dt;
        if (s->elapsed < s->delay) continue;
        if (!s->begun) {
            s->begun = true;
            if (s->begin) s->begin();
        }
        // With delay 0.5 and duration 2, elapsed 1.5 gives 0.5. A duration of 0 finishes on the
        // first step that reaches the delay. k may pass 1; ApplyEase clamps it.
        float k = s->duration > 0 ? (s->elapsed - s->delay) / s->duration : 1.0f;
        if (s->apply) s->apply(ApplyEase(s->ease, k));
        if (k >= 1) {
            // Marked before the callback, so running() already reads false inside it.
            s->done = true;
            if (s->complete) s->complete();
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->cancelled || s->done; });
}

void TweenRunner::Clear() { tweens_.clear(); }

}  // namespace engine
