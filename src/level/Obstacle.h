#pragma once
#include "platform/core/Component.h"

// Something on the track the truck bumps into: the first hit sounds, later ones are silent.
class Obstacle : public engine::Component {
public:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    bool hit() const { return hit_; }

private:
    bool hit_ = false;
};
