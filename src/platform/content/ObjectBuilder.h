#pragma once
#include <string>
#include <vector>

#include "platform/content/ComposedObject.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

// Makes the objects of composed descriptions in three passes, so that references may point
// anywhere in what is built: the objects, then their components, then the settings. Call inside
// a World::Batch so that nothing wakes before it is complete. On any error it removes what it made
// and throws ContentError naming the file that wrote the value, the object and the field.
class ObjectBuilder {
public:
    explicit ObjectBuilder(World& world) : world_(world) {}
    std::vector<GameObject*> Build(const std::vector<ComposedObject>& roots, Transform* parent);

private:
    struct Node {
        const ComposedObject* composed;
        GameObject* object;
        std::string path;
    };
    struct Pending {
        const ComposedComponent* composed;
        Component* component;
        const Node* node;
    };
    void Create(const ComposedObject& composed, Transform* parent, const std::string& parentPath, bool topLevel);
    GameObject* Resolve(GameObject& from, int scope, const std::string& path) const;

    World& world_;
    std::vector<GameObject*> roots_;
    std::vector<Node> nodes_;
};

}  // namespace engine
