#pragma once
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

// Something that can build a fresh object tree: a template from content, for example.
class Prefab {
public:
    virtual ~Prefab() = default;
    virtual const std::string& path() const = 0;
    // Builds the tree under `parent` (keeping the template's local placement) and returns its root.
    virtual GameObject* Build(World& world, Transform* parent) const = 0;
};

}  // namespace engine
