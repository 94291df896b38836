#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// What a track keys on its object.
enum class AnimatedProperty {
    Position,  // local position; a UI object's anchored position
    Rotation,  // local rotation, degrees
    Scale,     // local scale
    Color,     // the picture's colour (a sprite renderer, or the object's UI graphics)
    Alpha,     // only the colour's alpha: a fade
    Sprite,    // the picture itself, swapped at each key
};

// How a value goes from one key to the next (the ease of the key it arrives at).
enum class KeyEase { Linear, Step, Smooth, InQuad, OutQuad, InOutQuad, OutExpo };
float ApplyKeyEase(KeyEase ease, float t);

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};
    std::string sprite;  // Sprite tracks: the picture's path
    KeyEase ease = KeyEase::Linear;
};

// One property of one object, keyed over time. `path` names the object from the animator's own:
// "" is the animator's object, "Bone/Shine" a descendant.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    int components = 1;  // values per key that are set (2 keeps a position's or scale's z)
    std::vector<Keyframe> keys;  // by time, ascending; at least one

    // The value at a time (held before the first key and after the last), and for sprite tracks
    // the index of the key in force.
    std::array<float, 4> Sample(float time) const;
    size_t KeyAt(float time) const;
};

// At `time` seconds into its clip, calls a bound operation: {"target", "component", "operation",
// "argument"} as the buttons' bindings, with the target a path from the animator's object.
struct AnimationEvent {
    float time = 0;
    nlohmann::json binding;
};

struct AnimationClip {
    float length = 0;  // seconds; the latest key or event unless the clip says more
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time, ascending
};

}  // namespace engine
