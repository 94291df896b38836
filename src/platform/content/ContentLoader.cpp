#include "platform/content/ContentLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/Codec.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

const std::set<std::string> kObjectKeys = {"name",     "tag",        "active",     "position",  "rotation",
                                           "scale",    "components", "children",   "template",  "keepOnLoad",
                                           "comment"};

struct Node {
    const nlohmann::json* json;
    GameObject* object;
    std::string path;
};

// Builds one file's object trees in three passes so that references may point anywhere in the
// file: objects first, then their components, then the settings.
class FileBuilder {
public:
    FileBuilder(World& world, std::string label, bool rootIsTemplate)
        : world_(world), label_(std::move(label)), rootIsTemplate_(rootIsTemplate) {}

    std::vector<GameObject*> Build(const std::vector<const nlohmann::json*>& objects, Transform* parent) {
        try {
            for (const auto* o : objects) Create(*o, parent, "", true);
            AddComponents();
            ApplySettings();
        } catch (...) {
            for (GameObject* r : roots_)
                if (r) world_.DestroyImmediate(*r);
            throw;
        }
        return roots_;
    }

private:
    LoadContext Context(const std::string& objectPath) const {
        LoadContext ctx;
        ctx.file = label_;
        ctx.object = objectPath;
        ctx.resolve = [this](const std::string& path) { return Resolve(path); };
        return ctx;
    }

    GameObject* Resolve(const std::string& path) const {
        if (rootIsTemplate_) {
            if (path.empty() || path == ".") return roots_.empty() ? nullptr : roots_.front();
            Transform* t = roots_.front()->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots_) {
            if (!r || r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    GameObject* Create(const nlohmann::json& j, Transform* parent, const std::string& parentPath, bool topLevel) {
        LoadContext ctx = Context(parentPath);
        if (!j.is_object()) ctx.Fail("expected an object description");
        std::string name = j.contains("name") ? Codec<std::string>::Decode(j["name"], ctx) : "GameObject";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.object = path;
        for (auto& [key, value] : j.items())
            if (!kObjectKeys.contains(key)) {
                ctx.field = key;
                ctx.Fail("unknown setting");
            }

        GameObject* object = nullptr;
        if (j.contains("template")) {
            ctx.field = "template";
            std::string templatePath = Codec<std::string>::Decode(j["template"], ctx);
            if (j.contains("components") || j.contains("children"))
                ctx.Fail("a template instance takes no components or children of its own");
            auto prefab = ContentLoader::LoadTemplate(templatePath);
            if (!prefab) ctx.Fail("no template " + templatePath);
            object = prefab->Build(world_, parent);
            if (j.contains("name")) object->SetName(name);
            ctx.field.clear();
        } else {
            object = &world_.CreateGameObject(name, parent);
        }
        if (topLevel) roots_.push_back(object);  // recorded at once so that a later error removes it
        auto field = [&](const char* key) -> const nlohmann::json* {
            ctx.field = key;
            return j.contains(key) ? &j[key] : nullptr;
        };
        if (auto* v = field("tag")) object->SetTag(Codec<std::string>::Decode(*v, ctx));
        if (auto* v = field("position")) object->transform().SetLocalPosition(Codec<Vector3>::Decode(*v, ctx));
        if (auto* v = field("rotation")) object->transform().SetLocalRotation(Codec<float>::Decode(*v, ctx));
        if (auto* v = field("scale")) object->transform().SetLocalScale(Codec<Vector3>::Decode(*v, ctx));
        if (auto* v = field("keepOnLoad"); v && Codec<bool>::Decode(*v, ctx)) world_.DontDestroyOnLoad(*object);
        if (auto* v = field("active")) object->SetActive(Codec<bool>::Decode(*v, ctx));
        ctx.field.clear();

        nodes_.push_back({&j, object, path});
        if (auto* children = j.contains("children") ? &j["children"] : nullptr) {
            ctx.field = "children";
            if (!children->is_array()) ctx.Fail("expected a list of objects");
            for (const auto& c : *children) Create(c, &object->transform(), path, false);
        }
        return object;
    }

    void AddComponents() {
        for (const Node& n : nodes_) {
            const nlohmann::json& j = *n.json;
            if (!j.contains("components")) continue;
            LoadContext ctx = Context(n.path);
            ctx.field = "components";
            if (!j["components"].is_array()) ctx.Fail("expected a list of components");
            for (const auto& c : j["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx.Fail("every component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                const ComponentTypeInfo* info = Registry::Get().Find(type);
                if (!info) ctx.Fail("unknown component type " + type);
                pending_.push_back({&c, &info->add(*n.object), info, n.path});
            }
        }
    }

    void ApplySettings() {
        for (const auto& p : pending_) {
            LoadContext ctx = Context(p.path);
            ctx.component = p.info->name;
            for (auto& [key, value] : p.json->items()) {
                if (key == "type" || key == "comment") continue;
                ctx.field = key;
                if (key == "enabled") {
                    p.component->SetEnabled(Codec<bool>::Decode(value, ctx));
                    continue;
                }
                auto setter = p.info->fields.find(key);
                if (setter == p.info->fields.end()) ctx.Fail("unknown setting");
                setter->second(*p.component, value, ctx);
            }
        }
    }

    struct PendingComponent {
        const nlohmann::json* json;
        Component* component;
        const ComponentTypeInfo* info;
        std::string path;
    };

    World& world_;
    std::string label_;
    bool rootIsTemplate_;
    std::vector<GameObject*> roots_;
    std::vector<Node> nodes_;
    std::vector<PendingComponent> pending_;
};

class TemplatePrefab : public Prefab {
public:
    TemplatePrefab(std::string path, nlohmann::json json) : path_(std::move(path)), json_(std::move(json)) {}
    const std::string& path() const override { return path_; }
    GameObject* Build(World& world, Transform* parent) const override {
        World::Batch batch(world);
        FileBuilder builder(world, "templates/" + path_ + ".json", true);
        return builder.Build({&json_}, parent).front();
    }

private:
    std::string path_;
    nlohmann::json json_;
};

}  // namespace

void ContentLoader::SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& ContentLoader::contentRoot() { return Root(); }

nlohmann::json ContentLoader::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file.string() + ": not valid JSON: " + e.what());
    }
}

void ContentLoader::BuildScene(World& world, const std::filesystem::path& file) {
    BuildScene(world, ReadJsonFile(file), file.filename().string());
}

void ContentLoader::BuildScene(World& world, const nlohmann::json& scene, const std::string& label) {
    LoadContext ctx;
    ctx.file = label;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        ctx.Fail("a scene needs a list \"objects\"");
    for (auto& [key, value] : scene.items())
        if (key != "objects" && key != "comment") {
            ctx.field = key;
            ctx.Fail("unknown setting");
        }
    std::vector<const nlohmann::json*> objects;
    for (const auto& o : scene["objects"]) objects.push_back(&o);
    World::Batch batch(world);
    FileBuilder(world, label, false).Build(objects, nullptr);
}

std::shared_ptr<Prefab> ContentLoader::TemplateFromJson(const nlohmann::json& object, std::string label) {
    return std::make_shared<TemplatePrefab>(std::move(label), object);
}

std::shared_ptr<Prefab> ContentLoader::LoadTemplate(const std::string& path) { return Resources::Load<Prefab>(path); }

void ContentLoader::InstallResourceLoaders() {
    Resources::SetLoader<Prefab>([](const std::string& path) -> std::shared_ptr<Prefab> {
        if (path.find("..") != std::string::npos) return nullptr;
        auto file = Root() / "templates" / (path + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return std::make_shared<TemplatePrefab>(path, ReadJsonFile(file));
    });
}

}  // namespace engine
