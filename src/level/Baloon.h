#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BoneManager;

// The celebration's group of balloons: when it becomes active it sends each balloon floating up
// with a random picture, lift, spin and push. Every finger held down on the screen that is not on
// a control (the held gas pedal) pops every balloon under it, and sliding it pops every balloon it
// passes; with no touch screen, the mouse does.
class Baloon : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> baloons;  // each a UI image tagged "Baloon" with a body and a constant force
    std::vector<std::string> baloonSprites;               // at least six pictures

    void Awake() override;
    void Update() override;

private:
    void PopAt(engine::Vector2 screenPoint);

    engine::Ref<BoneManager> boneManager;
};
