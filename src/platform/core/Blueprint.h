#pragma once

namespace engine {

class GameObject;
class Transform;
class World;

// What an object was made from (its description in content), kept with the object so that a live
// object can be copied: see World::Instantiate(GameObject&, Transform*).
class Blueprint {
public:
    virtual ~Blueprint() = default;
    // Builds a new tree from the description of `original` under `parent`; references that pointed
    // into the original's tree point into the copy, others to what the original's point to.
    virtual GameObject* Copy(World& world, GameObject& original, Transform* parent) const = 0;
};

}  // namespace engine
