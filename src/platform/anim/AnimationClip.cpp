/*
 * Works out a track's value at a given time from the keys on either side of it. Sample takes the
 * key found by KeyAt and blends towards the next one, shaped by that next key's ease. Nothing is
 * stored between calls, so times can be asked for in any order.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/Tween.h"

namespace engine {

float ApplyKeyEase(KeyEase ease, float t) {
    switch (ease) {
        case KeyEase::Linear: return ApplyEase(Ease::Linear, t);
        // Holds the old value until the next key is reached.
        case KeyEase::Step: return t >= 1 ? 1.0f : 0.0f;
        // Starts and ends slowly: 0.25 gives 0.15625 and 0.5 stays 0.5.
        case KeyEase::Smooth: return t * t * (3 - 2 * t);
        case KeyEase::InQuad: return ApplyEase(Ease::InQuad, t);
        case KeyEase::OutQuad: return ApplyEase(Ease::OutQuad, t);
        case KeyEase::InOutQuad: return ApplyEase(Ease::InOutQuad, t);
        case KeyEase::OutExpo: return ApplyEase(Ease::OutExpo, t);
    }
    return t;
}

size_t AnimationTrack::KeyAt(float time) const {
    // The last key at or before `time`.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Of keys sharing a time the last wins: with keys at 0, 1, 1 and 2, time 1 gives index 2.
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin() - 1);
}

std::array<float, 4> AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    size_t i = KeyAt(time);
    if (time <= keys.front().time || i + 1 >= keys.size()) return keys[i].value;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    // From 10 at 1 s to 20 at 3 s, time 2 gives 0.5, and a linear ease then yields 15.
    float t = ApplyKeyEase(b.ease, span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f);
    std::array<float, 4> out{};
    for (size_t c = 0; c < out.size(); ++c) out[c] = a.value[c] + (b.value[c] - a.value[c]) * t;
    return out;
}

}  // namespace engine
