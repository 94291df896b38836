/*
 * Composes the object trees that scene and template JSON describe, merging templates, instances
 * and overrides into plain ComposedObject values. An object that names a template starts as a copy
 * of that template's composed tree, then takes the settings written beside the name, and its
 * overrides last. Setting values are stored as raw JSON tagged with the file and scope they came
 * from, so they can be decoded later as if still in place. Nested template loads share one stack
 * of paths, which is what detects circles and limits depth. Bad input ends the work with an
 * exception.
 */
#include "platform/content/Composer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <set>

#include "platform/content/Codec.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Registry.h"
#include "platform/services/Resources.h"

using nlohmann::json;

namespace engine::composer {
namespace {

// An object's own settings, in the order they are applied when it is built.
const std::vector<std::string> kOwnKeys = {"tag", "position", "rotation", "scale", "keepOnLoad", "active"};
// What an object may hold besides its own settings. "base", "template" and "overrides" are left
// out because ComposeObject handles them before it looks here.
const std::set<std::string> kObjectKeys = {"name", "components", "children", "comment"};
const std::set<std::string> kSceneKeys = {"objects", "base", "overrides", "comment"};

bool IsOwnKey(const std::string& key) { return std::find(kOwnKeys.begin(), kOwnKeys.end(), key) != kOwnKeys.end(); }

// Where the composer is: the file, the object's path in it (for errors) and the scope of the values
// written there (see Setting).
struct Where {
    std::string file;
    std::string path;
    // 0 at a template's root, one more for each level below it.
    int scope = Setting::kSceneScope;

    LoadContext Context(const std::string& field = {}) const {
        LoadContext ctx;
        ctx.file = file;
        ctx.object = path;
        ctx.field = field;
        return ctx;
    }
    // Inside a template, Arm/Hand below the root gets scope 2. In a scene the scope stays
    // kSceneScope at every depth, since paths there start from the top-level objects.
    Where Child(const std::string& name) const {
        return {file, path.empty() ? name : path + "/" + name, scope == Setting::kSceneScope ? scope : scope + 1};
    }
};

// Keeps the origin with the value: after templates are merged, an error can still name the file
// that wrote it, and object paths in it still start from the right root.
Setting Written(const json& value, const Where& where) { return {value, where.file, where.scope}; }

// The field names a component's settings may use, checked here so that a misspelt override is
// caught in the file that wrote it.
void AddSettings(ComposedComponent& component, const json& settings, LoadContext ctx, const Where& where) {
    for (auto& [key, value] : settings.items()) {
        if (key == "comment") continue;
        ctx.field = key;
        // "enabled" is accepted for every component type without being looked up among its fields.
        if (key != "enabled" && !component.info->fields.contains(key)) ctx.Fail("unknown setting");
        // Replaces the whole Setting, file and scope included, so an overridden path resolves from
        // the overriding file and not from the template.
        component.settings[key] = Written(value, where);
    }
}

ComposedComponent ComposeComponent(const json& j, const Where& where, const char* listField) {
    LoadContext ctx = where.Context(listField);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("every component needs a \"type\"");
    std::string type = j["type"].get<std::string>();
    ComposedComponent component;
    // Looked up before the settings are read, because AddSettings checks their names against
    // info->fields.
    component.info = Registry::Get().Find(type);
    if (!component.info) ctx.Fail("unknown component type " + type);
    ctx.component = type;
    json settings = j;
    // Removed from a copy, or "type" would itself be checked as a field name.
    settings.erase("type");
    AddSettings(component, settings, ctx, where);
    return component;
}

// Callers make sure the key exists, as operator[] on a const json requires. The result refers into
// j, so j must outlive it.
const json& List(const json& j, const char* key, const LoadContext& ctx, const char* what) {
    const json& list = j[key];
    if (!list.is_array()) ctx.Fail(std::string("expected a list of ") + what);
    return list;
}

// The templates being composed right now, outermost first: each includes the next, through its
// "base" or an instance.
std::vector<std::string>& Composing() {
    // A single static stack, so a LoadTemplate call reached from inside another one sees the paths
    // above it.
    static std::vector<std::string> stack;
    return stack;
}

// "A -> B -> A" when composing `path` now would close a circle of templates including each other.
std::optional<std::string> CircleThrough(const std::string& path) {
    const auto& composing = Composing();
    auto first = std::find(composing.begin(), composing.end(), path);
    // With A, B and C on the stack, asking for B gives "B -> C -> B". A is left out: it leads to
    // the circle but is not part of it.
    if (first == composing.end()) return std::nullopt;
    std::string circle;
    for (auto it = first; it != composing.end(); ++it) circle += *it + " -> ";
    return circle + path;
}

// Decodes and checks a template path, then loads it; the result is never null. The circle and
// depth checks are repeated in LoadTemplate, but here the message can name the object and field
// that asked.
std::shared_ptr<const ComposedTemplate> RequireTemplate(const json& j, const char* key, const LoadContext& ctx) {
    std::string path = Codec<std::string>::Decode(j[key], ctx);
    if (!Resources::IsContentPath(path))
        ctx.Fail("'" + path.substr(0, 200) + "' would lead out of the content folder (a template path is relative to templates/, without \"..\")");
    if (std::optional<std::string> circle = CircleThrough(path)) ctx.Fail("templates include each other in a circle: " + *circle);
    if (Composing().size() >= limits::kTemplateNesting)
        ctx.Fail("templates are included more than " + std::to_string(limits::kTemplateNesting) + " deep (" + Composing().front() +
                 " -> ... -> " + path + ")");
    // A null result has two causes, told apart afterwards: ContentFile finds no permitted place
    // for the path, or there is simply no such template.
    auto composed = LoadTemplate(path);
    if (!composed && ContentLoader::ContentFile("templates", path, ".json").empty())
        ctx.Fail("'" + path.substr(0, 200) + "' would lead out of the content folder (through a symbolic link on its way)");
    if (!composed) ctx.Fail("no template " + path);
    return composed;
}

// Declared ahead because ApplyOverride composes added children, and such a child may be an
// instance with overrides of its own.
ComposedObject ComposeObject(const json& j, const Where& parent, bool fileRoot);

// "Type" or "Type[n]": the first component of that type on the object, or the n-th (from 0).
ComposedComponent& SelectComponent(ComposedObject& target, const std::string& selector, LoadContext ctx) {
    std::string type = selector;
    size_t index = 0;
    if (auto open = selector.find('['); open != std::string::npos) {
        type = selector.substr(0, open);
        const char* first = selector.data() + open + 1;
        const char* last = selector.data() + selector.size() - 1;
        // The number must fill the brackets: "Type[]" fails because first reaches last, and
        // "Type[1x]" because parsing stops at the x.
        if (selector.back() != ']' || first >= last || std::from_chars(first, last, index).ptr != last)
            ctx.Fail("expected a component as Type or Type[n]");
    }
    if (!Registry::Get().Find(type)) ctx.Fail("unknown component type " + type);
    ctx.component = selector;
    ctx.field.clear();
    size_t seen = 0;
    // seen goes up on matching types alone, since && stops before it on the others. The returned
    // reference points into target.components and lasts until that list changes.
    for (ComposedComponent& c : target.components)
        if (c.info->name == type && seen++ == index) return c;
    ctx.Fail("the object has no such component");
}

// "move": [dx, dy] or [dx, dy, dz] shifts the object from where its template put it.
void Move(ComposedObject& target, const json& by, const Where& where) {
    LoadContext ctx = where.Context("move");
    Vector3 offset = Codec<Vector3>::Decode(by, ctx);
    Vector3 at{};
    // An object without a position counts as being at zero, so a move of [2, 1] gives it [2, 1,
    // 0].
    if (auto it = target.own.find("position"); it != target.own.end()) {
        // The old position is decoded under the file that wrote it, so a bad value there is not
        // blamed on the file with the move.
        LoadContext positionCtx;
        positionCtx.file = it->second.file;
        positionCtx.object = where.path;
        positionCtx.field = "position";
        at = Codec<Vector3>::Decode(it->second.value, positionCtx);
    }
    at = at + offset;
    target.own["position"] = Written(json::array({at.x, at.y, at.z}), where);
}

// One entry of "overrides": what changes on one object of the tree.
void ApplyOverride(ComposedObject& target, const json& entry, const Where& where) {
    LoadContext ctx = where.Context("overrides");
    if (!entry.is_object()) ctx.Fail("expected the object's changes as an object");
    // In a fixed order, whatever the order of the keys: own settings, a move, component fields,
    // removed children, then what is added.
    for (auto& [key, value] : entry.items())
        if (IsOwnKey(key)) target.own[key] = Written(value, where);
    // The entry's own settings are already in place, so the two add up: position [5, 0] with move
    // [2, 1] ends at [7, 1, 0].
    if (entry.contains("move")) Move(target, entry["move"], where);
    for (auto& [key, value] : entry.items()) {
        if (IsOwnKey(key) || key == "comment" || key == "move" || key == "removeChildren" || key == "addComponents" ||
            key == "addChildren")
            continue;
        ctx.field = key;
        // What is left must name a component type, and those are told from misspelt settings by
        // their capital. The cast matters because isupper is undefined for negative char values.
        if (key.empty() || !std::isupper(static_cast<unsigned char>(key[0]))) ctx.Fail("unknown setting");
        // Component fields are applied before addComponents runs, so a selector cannot reach a
        // component that the same entry adds.
        ComposedComponent& component = SelectComponent(target, key, ctx);
        LoadContext componentCtx = where.Context();
        componentCtx.component = key;
        if (!value.is_object()) componentCtx.Fail("expected the component's fields as an object");
        AddSettings(component, value, componentCtx, where);
    }
    if (entry.contains("removeChildren")) {
        ctx.field = "removeChildren";
        for (const json& name : List(entry, "removeChildren", ctx, "child names")) {
            std::string child = Codec<std::string>::Decode(name, ctx);
            // Takes the first child of that name, so of two children with the same name one stays
            // unless the list names it twice.
            auto it = std::find_if(target.children.begin(), target.children.end(),
                                   [&](const ComposedObject& c) { return c.name == child; });
            if (it == target.children.end()) ctx.Fail("the object has no child '" + child + "'");
            target.children.erase(it);
        }
    }
    if (entry.contains("addComponents")) {
        ctx.field = "addComponents";
        for (const json& c : List(entry, "addComponents", ctx, "components"))
            target.components.push_back(ComposeComponent(c, where, "addComponents"));
    }
    // Added after the removals, so one entry can swap a child for a new one of the same name.
    if (entry.contains("addChildren")) {
        ctx.field = "addChildren";
        for (const json& c : List(entry, "addChildren", ctx, "objects")) target.children.push_back(ComposeObject(c, where, false));
    }
}

// Object paths "A/B/C" within one object (from its children) or within a scene's top-level objects.
ComposedObject* FindChild(std::vector<ComposedObject>& among, const std::string& path) {
    // "A/B/C" looks for A here and hands "B/C" to its children. The first sibling named A decides:
    // if the rest is not found below it, a second A is not tried. The pointer lasts until a list
    // on its way changes.
    std::string first = path.substr(0, path.find('/'));
    for (ComposedObject& o : among)
        if (o.name == first) return first.size() == path.size() ? &o : FindChild(o.children, path.substr(first.size() + 1));
    return nullptr;
}

// Levels the path goes down: 0 for the object itself, 2 for "Arm/Hand".
int Depth(const std::string& path) {
    return path.empty() || path == "." ? 0 : 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
}

// "overrides": {"Object/Path": {changes}, ...}; `find` looks a path up, `base` is where the paths
// start (the instance's own place in the file).
void ApplyOverrides(const json& overrides, const Where& base, const std::function<ComposedObject*(const std::string&)>& find) {
    LoadContext ctx = base.Context("overrides");
    if (!overrides.is_object()) ctx.Fail("expected an object of object paths and their changes");
    // json keeps its keys sorted, so "A" is handled before "A/B" whatever the order in the file,
    // and "A/B" can change a child that "A" has just added.
    for (auto& [path, entry] : overrides.items()) {
        Where where = base;
        if (path != "." && !path.empty()) where.path = base.path.empty() ? path : base.path + "/" + path;
        // Matches what Child would count on the way down: from an instance at scope 1, "Arm/Hand"
        // writes values of scope 3.
        if (where.scope != Setting::kSceneScope) where.scope += Depth(path);
        // Looked up anew for each entry, because an earlier one may have added or removed children
        // and moved the rest in memory.
        ComposedObject* target = find(path);
        if (!target) where.Context("overrides").Fail("no such object to override");
        ApplyOverride(*target, entry, where);
    }
}

// Composes one object and everything below it. fileRoot marks the single root of a template file,
// which extends another template through "base" and starts at scope 0; elsewhere an object uses
// "template" and counts its scope from its parent.
ComposedObject ComposeObject(const json& j, const Where& parent, bool fileRoot) {
    if (!j.is_object()) parent.Context().Fail("expected an object description");
    const char* baseKey = fileRoot ? "base" : "template";
    std::string name = j.contains("name") ? Codec<std::string>::Decode(j["name"], parent.Context("name")) : "";

    ComposedObject composed;
    std::shared_ptr<const ComposedTemplate> base;
    if (j.contains(baseKey)) {
        // The template's name is not known yet, so errors up to the load use the name written here
        // or the default.
        LoadContext baseCtx = parent.Child(name.empty() ? "GameObject" : name).Context(baseKey);
        base = RequireTemplate(j, baseKey, baseCtx);
        if (base->severalObjects)
            baseCtx.Fail(base->path + " holds several objects: a scene builds on it with \"base\", an object cannot");
        // A copy, since the loaded template is const and its other users must not see this
        // instance's changes. A template not marked severalObjects has exactly one root.
        composed = base->roots.front();
    }
    // An unnamed instance keeps the name of its template's root; an unnamed plain object becomes
    // "GameObject".
    if (!name.empty() || !base) composed.name = name.empty() ? "GameObject" : name;
    // A template's root is where the paths in its values start.
    const Where where = fileRoot ? Where{parent.file, composed.name, 0} : parent.Child(composed.name);
    LoadContext ctx = where.Context();
    // This pass only checks keys. Overrides without a template get past the first test and fail on
    // the next one, with a message of their own.
    for (auto& [key, value] : j.items()) {
        ctx.field = key;
        if (key == baseKey || (key == "overrides" && base)) continue;
        if (key == "overrides") ctx.Fail("only an instance of a template takes overrides");
        if (key == (fileRoot ? "template" : "base"))
            ctx.Fail(fileRoot ? "a template names the template it builds on with \"base\""
                              : "an instance names its template with \"template\"");
        if (!kObjectKeys.contains(key) && !IsOwnKey(key)) ctx.Fail("unknown setting");
        if (base && (key == "components" || key == "children"))
            ctx.Fail("an instance of a template takes no components or children of its own: add them through \"overrides\"");
    }
    // Replaces the template's values key by key; a key not written here keeps the template's value
    // with its file and scope.
    for (const std::string& key : kOwnKeys)
        if (j.contains(key)) composed.own[key] = Written(j[key], where);
    if (j.contains("components")) {
        ctx.field = "components";
        for (const json& c : List(j, "components", ctx, "components")) composed.components.push_back(ComposeComponent(c, where, "components"));
    }
    if (j.contains("children")) {
        ctx.field = "children";
        for (const json& c : List(j, "children", ctx, "objects")) composed.children.push_back(ComposeObject(c, where, false));
    }
    // Applied last, so that overrides start from the settings written beside them: position [3, 0]
    // and a move of [1, 0] on "." give [4, 0, 0].
    if (base && j.contains("overrides")) {
        ApplyOverrides(j["overrides"], where, [&composed](const std::string& path) -> ComposedObject* {
            if (path.empty() || path == ".") return &composed;
            return FindChild(composed.children, path);
        });
    }
    return composed;
}

// Objects below objects, the deepest branch counted; bounded, since a file's own nesting is and
// so is the nesting of templates.
int Height(const std::vector<ComposedObject>& objects) {
    // 0 for an empty list, 1 for objects without children, 3 for A/B/C.
    int height = 0;
    for (const ComposedObject& o : objects) height = std::max(height, 1 + Height(o.children));
    return height;
}

// Measured on the merged tree, because files that are each shallow can add up once placed inside
// one another. A tree exactly at the limit passes.
void CheckHeight(const std::vector<ComposedObject>& roots, const std::string& file) {
    if (Height(roots) > limits::kObjectNesting)
        throw ContentError(file + ": objects nest more than " + std::to_string(limits::kObjectNesting) +
                           " deep, with the templates they include");
}

}  // namespace

std::string TemplateLabel(const std::string& path) { return "templates/" + path + ".json"; }

// Also composes templates of several objects; their values get kSceneScope too, so paths in them
// start from the top-level objects of the scene being built.
std::vector<ComposedObject> ComposeScene(const json& scene, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    // With a "base" the list may be absent; if it is there, List checks its type further down.
    if (!scene.is_object() || (!scene.contains("base") && (!scene.contains("objects") || !scene["objects"].is_array())))
        ctx.Fail("a scene needs a list \"objects\"");
    for (auto& [key, value] : scene.items())
        if (!kSceneKeys.contains(key)) {
            ctx.field = key;
            ctx.Fail("unknown setting");
        }
    std::vector<ComposedObject> roots;
    const Where top{file, "", Setting::kSceneScope};
    if (scene.contains("base")) {
        // Copies the roots for the same reason as in ComposeObject. A template of one object will
        // do as well and brings a single root.
        roots = RequireTemplate(scene, "base", top.Context("base"))->roots;
        // Runs before the scene's own objects join roots, so these paths reach what the base
        // brought and nothing else.
        if (scene.contains("overrides"))
            ApplyOverrides(scene["overrides"], top, [&roots](const std::string& path) { return FindChild(roots, path); });
    } else if (scene.contains("overrides")) {
        top.Context("overrides").Fail("only a scene with a \"base\" takes overrides");
    }
    if (scene.contains("objects")) {
        ctx.field = "objects";
        for (const json& o : List(scene, "objects", ctx, "objects")) roots.push_back(ComposeObject(o, top, false));
    }
    CheckHeight(roots, file);
    return roots;
}

ComposedTemplate ComposeTemplate(const json& content, const std::string& path) {
    const std::string file = TemplateLabel(path);
    ComposedTemplate composed;
    composed.path = path;
    bool several = content.is_object() && content.contains("objects");
    // A file with just "base" and "overrides" does not show its kind, so it takes that of the
    // template it builds on. A "base" that is not text, or cannot be found, is left for
    // RequireTemplate to report.
    if (content.is_object() && content.contains("base") && content["base"].is_string()) {
        auto base = LoadTemplate(content["base"].get<std::string>());
        several = several || (base && base->severalObjects);
    }
    composed.severalObjects = several;
    if (several)
        composed.roots = ComposeScene(content, file);
    else
        composed.roots.push_back(ComposeObject(content, Where{file, "", 0}, true));
    CheckHeight(composed.roots, file);
    return composed;
}

// Keeps path on the stack while Resources loads it, so templates composed meanwhile are checked
// against it.
std::shared_ptr<const ComposedTemplate> LoadTemplate(const std::string& path) {
    // The file being composed names it as its base (an instance's template goes through
    // RequireTemplate first, which says where).
    if (std::optional<std::string> circle = CircleThrough(path))
        throw ContentError(TemplateLabel(Composing().back()) + ": field 'base': templates include each other in a circle: " + *circle);
    if (Composing().size() >= limits::kTemplateNesting)
        throw ContentError(TemplateLabel(Composing().back()) + ": field 'base': templates are included more than " +
                           std::to_string(limits::kTemplateNesting) + " deep");
    // Pushed after the checks, which may throw while there is nothing to take off.
    Composing().push_back(path);
    struct Pop {
        // Runs on a throw as well; a path left behind by a failed load would make the next load of
        // it look like a circle.
        ~Pop() { Composing().pop_back(); }
    } pop;
    return Resources::Load<const ComposedTemplate>(path);
}

}  // namespace engine::composer
