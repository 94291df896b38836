#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

class BoneManager;

// The celebration's group of balloons: when it becomes active it sends each balloon floating up
// with a random picture, lift, spin and push; a finger held down on the screen pops every balloon
// under it, and sliding it pops every balloon it passes.
class Baloon : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> baloons;  // each a UI image tagged "Baloon" with a body and a constant force
    std::vector<std::string> baloonSprites;               // at least six pictures

    void Awake() override;
    void Update() override;

private:
    int fingerID = -1;  // the touch that pops balloons: the first one
    engine::Ref<BoneManager> boneManager;
};
