/*
 * Builds objects from composed descriptions in passes: first the whole tree with each object's own
 * settings, then the components, and last the component settings, so a reference can reach an
 * object or component described later. Each object can carry a blueprint that remembers its
 * description and what its references found. Copying a live object runs the same passes with
 * original_ set, resolves references through those records, and then takes over the original's
 * live state. roots_ and nodes_ gather one build's results, so each build needs its own builder.
 */
#include "platform/content/ObjectBuilder.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/content/Codec.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Registry.h"
#include "platform/core/Blueprint.h"
#include "platform/core/World.h"

namespace engine {

// An object's description within the composed scene or template that `keep` owns, and what each
// reference written on it found when it was built.
class ObjectBuilder::Recorded : public Blueprint {
public:
    Recorded(std::shared_ptr<const void> keep, const ComposedObject* description) : keep_(std::move(keep)), description_(description) {}
    GameObject* Copy(World& world, GameObject& original, Transform* parent) const override {
        return ObjectBuilder(world, keep_).BuildCopy(*description_, parent, original);
    }
    const ComposedObject* description() const { return description_; }

    // The scope is part of the key because "Body" written in a template and "Body" written in an
    // outer one can mean different objects. Weak pointers let a target be destroyed while it is
    // still recorded.
    void Record(int scope, const std::string& path, GameObject* target) {
        found_[{scope, path}] = target ? target->weak_from_this() : std::weak_ptr<GameObject>{};
    }
    // Null when it has gone (or found nothing).
    GameObject* Found(int scope, const std::string& path) const {
        auto it = found_.find({scope, path});
        return it == found_.end() ? nullptr : it->second.lock().get();
    }

private:
    // Owns the memory description_ points into, so the description lives as long as any object
    // built from it.
    std::shared_ptr<const void> keep_;
    const ComposedObject* description_;
    std::map<std::pair<int, std::string>, std::weak_ptr<GameObject>> found_;
};

namespace {

// Null for an object with no blueprint or with one of another kind.
const ComposedObject* DescriptionOf(const GameObject& o) {
    auto* b = dynamic_cast<const ObjectBuilder::Recorded*>(o.blueprint().get());
    return b ? b->description() : nullptr;
}

// The copy takes what has changed on its original since both were described.
void TakeLiveState(const GameObject& original, GameObject& copy) {
    copy.SetName(original.name());
    copy.SetTag(original.tag());
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    const auto& mine = original.components();
    const auto& theirs = copy.components();
    // Components are paired by position, so enabled flags are taken only when the counts agree. If
    // the original has gained a third component and the copy has two, the copy keeps its described
    // flags. The type check skips pairs that differ although the counts match.
    if (mine.size() == theirs.size())
        for (size_t i = 0; i < mine.size(); ++i) {
            const Component &a = *mine[i], &b = *theirs[i];
            if (typeid(a) == typeid(b)) theirs[i]->SetEnabled(mine[i]->enabled());
        }
    copy.SetActive(original.activeSelf());
}

}  // namespace

// When the builder has a keep_, the roots must lie inside what it owns, because blueprints store
// their addresses.
std::vector<GameObject*> ObjectBuilder::Build(const std::vector<ComposedObject>& roots, Transform* parent) {
    std::vector<const ComposedObject*> descriptions;
    for (const ComposedObject& r : roots) descriptions.push_back(&r);
    return BuildAll(descriptions, parent);
}

GameObject* ObjectBuilder::BuildCopy(const ComposedObject& description, Transform* parent, GameObject& original) {
    // Set before building, as it switches both child creation and reference lookup to copying.
    original_ = &original;
    GameObject* copy = BuildAll({&description}, parent).front();
    // Runs after the settings are applied so that live values win: an original described at x 0
    // that has since moved to x 12 gives a copy at x 12. The components must also exist by now for
    // their enabled flags to be paired.
    for (const Node& node : nodes_) TakeLiveState(*node.original, *node.object);
    return copy;
}

std::vector<GameObject*> ObjectBuilder::BuildAll(const std::vector<const ComposedObject*>& roots, Transform* parent) {
    try {
        for (const ComposedObject* root : roots) Create(*root, parent, "", true, original_);
        std::vector<Pending> pending;
        // All components are added before any setting is decoded, so a setting may refer to a
        // component of a later object. Pointers to nodes are taken only now, when nodes_ no longer
        // grows.
        for (const Node& node : nodes_)
            for (const ComposedComponent& c : node.composed->components) pending.push_back({&c, &c.info->add(*node.object), &node});
        for (const Pending& p : pending) {
            LoadContext ctx;
            ctx.object = p.node->path;
            ctx.component = p.composed->info->name;
            ctx.copying = original_ != nullptr;
            for (const auto& [key, setting] : p.composed->settings) {
                // Set for each setting, since one component's values can come from a template and
                // from overrides in other files; an error then names the file that wrote the
                // value.
                ctx.file = setting.file;
                ctx.field = key;
                ctx.resolve = [this, node = p.node, scope = setting.scope](const std::string& path) {
                    GameObject* found = original_ ? ResolveForCopy(*node, scope, path) : Resolve(*node->object, scope, path);
                    // Misses are recorded too. A later copy reads this record instead of searching
                    // by name, so renaming or moving the target does not break it.
                    if (node->blueprint) node->blueprint->Record(scope, path, found);
                    return found;
                };
                // Handled here because it belongs to the component itself, not to its type's table
                // of fields.
                if (key == "enabled") {
                    p.component->SetEnabled(Codec<bool>::Decode(setting.value, ctx));
                    continue;
                }
                auto field = p.composed->info->fields.find(key);
                if (field == p.composed->info->fields.end()) ctx.Fail("unknown setting");
                field->second(*p.component, setting.value, ctx);
            }
        }
    } catch (...) {
        // A failed build leaves no half-made roots behind, and the caller gets the original
        // exception.
        for (GameObject* r : roots_)
            if (r) world_.DestroyImmediate(*r);
        throw;
    }
    return roots_;
}

// Makes one object, then its children, depth first. `original` is the live object being copied, or
// null in a plain build.
void ObjectBuilder::Create(const ComposedObject& description, Transform* parent, const std::string& parentPath, bool topLevel,
                         GameObject* original) {
    GameObject& object = world_.CreateGameObject(description.name, parent);
    if (topLevel) roots_.push_back(&object);  // recorded at once so that a later error removes it
    Recorded* blueprint = nullptr;
    if (keep_) {
        auto made = std::make_shared<Recorded>(keep_, &description);
        blueprint = made.get();
        object.SetBlueprint(std::move(made));
    }
    // Used in error messages: "Body" under "Truck" gives "Truck/Body". In a copy the path starts
    // at the copied object.
    const std::string path = parentPath.empty() ? description.name : parentPath + "/" + description.name;
    LoadContext ctx;
    ctx.object = path;
    // Also points ctx at the setting it finds, so each value must be decoded before the next
    // lookup. An absent key leaves the object's default alone.
    auto own = [&](const char* key) -> const nlohmann::json* {
        auto it = description.own.find(key);
        if (it == description.own.end()) return nullptr;
        ctx.file = it->second.file;
        ctx.field = key;
        return &it->second.value;
    };
    if (auto* v = own("tag")) object.SetTag(Codec<std::string>::Decode(*v, ctx));
    if (auto* v = own("position")) object.transform().SetLocalPosition(Codec<Vector3>::Decode(*v, ctx));
    if (auto* v = own("rotation")) object.transform().SetLocalRotation(Codec<float>::Decode(*v, ctx));
    if (auto* v = own("scale")) object.transform().SetLocalScale(Codec<Vector3>::Decode(*v, ctx));
    if (auto* v = own("keepOnLoad"); v && Codec<bool>::Decode(*v, ctx)) world_.DontDestroyOnLoad(object);
    if (auto* v = own("active")) object.SetActive(Codec<bool>::Decode(*v, ctx));
    nodes_.push_back({&description, &object, path, blueprint, original});
    if (!original) {
        for (const ComposedObject& child : description.children) Create(child, &object.transform(), path, false, nullptr);
        return;
    }
    // A copy has only the children its original still has.
    std::vector<GameObject*> left;
    for (Transform* c : original->transform().children())
        if (!c->gameObject().destroyPending()) left.push_back(&c->gameObject());
    for (const ComposedObject& child : description.children) {
        // Matched by the description's address, not by name, so a renamed child is still found and
        // two children of one name stay apart. A child destroyed or moved elsewhere has no match
        // and is not copied, nor is one added since from another description.
        auto match = std::find_if(left.begin(), left.end(), [&](GameObject* o) { return o && DescriptionOf(*o) == &child; });
        if (match == left.end()) continue;
        Create(child, &object.transform(), path, false, *match);
        *match = nullptr;
    }
}

GameObject* ObjectBuilder::Resolve(GameObject& from, int scope, const std::string& path) const {
    if (scope == Setting::kSceneScope) {
        // For "Truck/BackWheel" the first part picks a root and the rest is searched below it. If
        // one root named "Truck" has no BackWheel, the next root of that name is tried.
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    // The root of the template that wrote the value, `scope` parents up.
    Transform* root = &from.transform();
    // From Truck/Body/GroundSensor a scope of 2 climbs to Truck, where "Body" finds Truck/Body and
    // "." means Truck itself. The climb stops at the topmost object if there are fewer parents.
    for (int i = 0; i < scope && root->parent(); ++i) root = root->parent();
    if (path.empty() || path == ".") return &root->gameObject();
    Transform* t = root->Find(path);
    return t ? &t->gameObject() : nullptr;
}

// What the original's reference found; inside the original's tree, its counterpart in the copy.
GameObject* ObjectBuilder::ResolveForCopy(const Node& node, int scope, const std::string& path) const {
    auto* recorded = dynamic_cast<const Recorded*>(node.original->blueprint().get());
    GameObject* target = recorded ? recorded->Found(scope, path) : nullptr;
    // A target outside the copied tree is shared with the original. If a truck refers to its own
    // wheel, the search below gives the copy's wheel instead, which the first pass has already
    // made.
    if (!target || !target->transform().IsChildOf(original_->transform())) return target;
    for (const Node& n : nodes_)
        if (n.original == target) return n.object;
    return nullptr;  // gone from the original
}

}  // namespace engine
