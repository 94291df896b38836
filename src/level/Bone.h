#pragma once
#include "platform/core/Component.h"

// A bone on the track, worth 1, 2 or 10 coins by its tag ("Coin1", "Coin2", "Coin10"). The coin
// sensor touching it hands it to the level's BoneManager above it and removes it; the chassis and
// the wheels pass through.
class Bone : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
