#pragma once
#include "platform/core/Component.h"

// A beach ball resting on the track: the truck kicks it up and to the right, and it drops through
// the track and is gone 3 s later.
class BeachBall : public engine::Component {
public:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    engine::Routine RemoveLater();
};
