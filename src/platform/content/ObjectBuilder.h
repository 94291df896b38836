#pragma once
#include <memory>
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
//
// Every object keeps its description (held alive through `keep`, which owns it) and what each of
// its references found as its blueprint, so that it can be copied later (World::Instantiate of a
// live object).
class ObjectBuilder {
public:
    ObjectBuilder(World& world, std::shared_ptr<const void> keep) : world_(world), keep_(std::move(keep)) {}
    std::vector<GameObject*> Build(const std::vector<ComposedObject>& roots, Transform* parent);
    // A copy of the live `original`, which was built from `description`: each reference finds what the
    // original's found, or its counterpart in the copy when that lies in the original's tree; the
    // copy then takes the original's live state (names, tags, active flags, local placements,
    // switched-off components) and lacks the children the original has lost.
    GameObject* BuildCopy(const ComposedObject& description, Transform* parent, GameObject& original);

    class Recorded;  // the blueprint kept with each object

private:
    struct Node {
        const ComposedObject* composed;
        GameObject* object;
        std::string path;
        Recorded* blueprint;
        GameObject* original;  // its counterpart when building a copy
    };
    struct Pending {
        const ComposedComponent* composed;
        Component* component;
        const Node* node;
    };
    std::vector<GameObject*> BuildAll(const std::vector<const ComposedObject*>& roots, Transform* parent);
    void Create(const ComposedObject& description, Transform* parent, const std::string& parentPath, bool topLevel,
                GameObject* original);
    GameObject* Resolve(GameObject& from, int scope, const std::string& path) const;
    GameObject* ResolveForCopy(const Node& node, int scope, const std::string& path) const;

    World& world_;
    std::shared_ptr<const void> keep_;
    GameObject* original_ = nullptr;  // when building a copy
    std::vector<GameObject*> roots_;
    std::vector<Node> nodes_;
};

}  // namespace engine
