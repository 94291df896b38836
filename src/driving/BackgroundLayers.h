#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

// A two-tile backdrop that follows the truck's height and leapfrogs its tiles so it never ends.
class BackgroundFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> playerTransform;  // found on the first frame
    engine::Ref<engine::GameObject> backGround1;     // starts on the left
    engine::Ref<engine::GameObject> backGround2;     // starts one tile width to the right

    void Start() override;
    void LateUpdate() override;

    // Left to right.
    const std::vector<engine::Ref<engine::GameObject>>& backgrounds() const { return backgrounds_; }

private:
    engine::Ref<engine::SpriteRenderer> backGroundSprite;
    std::vector<engine::Ref<engine::GameObject>> backgrounds_;
};

// A front layer that drifts against the truck's motion.
class BackgroundFrontFollow : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> playerRigidBody;  // found on the first frame
    void Start() override;
    void LateUpdate() override;
};

// A layer that scrolls by its own factor of the truck's horizontal speed; its height never changes.
class ScrollBackground : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> target;  // replaced on the first frame by the chassis' body
    float speed = 0;                          // scroll factor; negative moves with the truck
    float initPos = 0;
    float targetVelocity = 0;
    float width = 0;
    float velocityY = 0;

    void Start() override;
    void LateUpdate() override;
};

// Widens a UI picture to the screen's width when the screen is wider than the picture.
class BackgroundResizer : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Resize();
};
