#include "platform/content/ObjectBuilder.h"

#include "platform/content/Codec.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"

namespace engine {

std::vector<GameObject*> ObjectBuilder::Build(const std::vector<ComposedObject>& roots, Transform* parent) {
    try {
        for (const ComposedObject& root : roots) Create(root, parent, "", true);
        std::vector<Pending> pending;
        for (const Node& node : nodes_)
            for (const ComposedComponent& c : node.composed->components) pending.push_back({&c, &c.info->add(*node.object), &node});
        for (const Pending& p : pending) {
            LoadContext ctx;
            ctx.object = p.node->path;
            ctx.component = p.composed->info->name;
            for (const auto& [key, setting] : p.composed->settings) {
                ctx.file = setting.file;
                ctx.field = key;
                ctx.resolve = [this, object = p.node->object, scope = setting.scope](const std::string& path) {
                    return Resolve(*object, scope, path);
                };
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
        for (GameObject* r : roots_)
            if (r) world_.DestroyImmediate(*r);
        throw;
    }
    return roots_;
}

void ObjectBuilder::Create(const ComposedObject& composed, Transform* parent, const std::string& parentPath, bool topLevel) {
    GameObject& object = world_.CreateGameObject(composed.name, parent);
    if (topLevel) roots_.push_back(&object);  // recorded at once so that a later error removes it
    const std::string path = parentPath.empty() ? composed.name : parentPath + "/" + composed.name;
    LoadContext ctx;
    ctx.object = path;
    auto own = [&](const char* key) -> const nlohmann::json* {
        auto it = composed.own.find(key);
        if (it == composed.own.end()) return nullptr;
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
    nodes_.push_back({&composed, &object, path});
    for (const ComposedObject& child : composed.children) Create(child, &object.transform(), path, false);
}

GameObject* ObjectBuilder::Resolve(GameObject& from, int scope, const std::string& path) const {
    if (scope == Setting::kSceneScope) {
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
    for (int i = 0; i < scope && root->parent(); ++i) root = root->parent();
    if (path.empty() || path == ".") return &root->gameObject();
    Transform* t = root->Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace engine
