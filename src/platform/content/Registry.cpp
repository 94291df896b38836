/*
 * Looks up component types by name or by live instance, and turns a scene file's event bindings
 * into functions to call. ReadBindings resolves the target object, the type, the operation and the
 * component while loading, so a wrong name fails there and not when the event fires. Each function
 * it returns holds a weak pointer to its component, and passes either the argument decoded at load
 * or the event's value put through Convert.
 */
#include "platform/content/Registry.h"

namespace engine {

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

const ComponentTypeInfo* Registry::Find(const std::string& name) const {
    auto it = types_.find(name);
    // The pointer leads into the map's own node, which adding other names does not move.
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* Registry::TypeOf(const Component& c) const {
    // The exact type goes first because isInstance is a dynamic_cast: a registered base class
    // whose name sorts earlier would also accept a component of a registered derived type.
    for (const auto& [name, info] : types_)
        if (info.type == std::type_index(typeid(c))) return &info;
    for (const auto& [name, info] : types_)
        if (info.isInstance(c)) return &info;
    return nullptr;
}

namespace {
OperationArgument DecodeArgument(ArgumentKind kind, const nlohmann::json& j, const LoadContext& ctx) {
    switch (kind) {
        case ArgumentKind::None: ctx.Fail("this operation takes no argument");
        case ArgumentKind::Int: return Codec<int>::Decode(j, ctx);
        case ArgumentKind::Float: return Codec<float>::Decode(j, ctx);
        case ArgumentKind::Bool: return Codec<bool>::Decode(j, ctx);
        case ArgumentKind::String: return Codec<std::string>::Decode(j, ctx);
    }
    ctx.Fail("bad argument");
}

// An event value of another numeric kind still reaches the operation (a page number as a float).
OperationArgument Convert(ArgumentKind kind, const OperationArgument& v) {
    auto number = [&]() -> std::optional<double> {
        if (auto* i = std::get_if<int>(&v)) return *i;
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        return std::nullopt;
    }();
    // The result must hold the alternative that belongs to `kind`, because the wrapper made by
    // ComponentType::Operation reads it with get_if and skips the call on any other.
    switch (kind) {
        case ArgumentKind::None: return std::monostate{};
        // The cast drops the fraction: 2.7 arrives as 2.
        case ArgumentKind::Int: if (number) return static_cast<int>(*number); break;
        case ArgumentKind::Float: if (number) return static_cast<float>(*number); break;
        case ArgumentKind::Bool: if (number) return *number != 0; break;
        case ArgumentKind::String:
            // Numbers are not turned into text: an event value of 3 reaches a string operation as
            // an empty string.
            if (auto* s = std::get_if<std::string>(&v)) return *s;
            break;
    }
    // No usable event value: the operation gets its type's plain value.
    switch (kind) {
        case ArgumentKind::Int: return 0;
        case ArgumentKind::Float: return 0.0f;
        case ArgumentKind::Bool: return false;
        case ArgumentKind::String: return std::string{};
        case ArgumentKind::None: break;
    }
    return std::monostate{};
}
}  // namespace

std::vector<std::function<void(const OperationArgument&)>> ReadBindings(const nlohmann::json& j, const LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of bindings");
    std::vector<std::function<void(const OperationArgument&)>> calls;
    for (const auto& b : j) {
        if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("operation"))
            ctx.Fail("a binding needs \"target\", \"component\" and \"operation\"");
        GameObject* target = DecodeReferencedObject(b["target"], ctx);
        if (!target) continue;  // a copy's binding to something that has gone since
        std::string typeName = Codec<std::string>::Decode(b["component"], ctx);
        std::string opName = Codec<std::string>::Decode(b["operation"], ctx);
        const ComponentTypeInfo* type = Registry::Get().Find(typeName);
        if (!type) ctx.Fail("binding names unknown component type " + typeName);
        auto op = type->operations.find(opName);
        if (op == type->operations.end()) ctx.Fail(typeName + " has no operation " + opName);
        Component* component = nullptr;
        // The first match in the object's list is bound, and a component derived from the named
        // type counts as a match.
        for (const auto& c : target->components())
            if (type->isInstance(*c)) {
                component = c.get();
                break;
            }
        if (!component) ctx.Fail("binding target '" + target->name() + "' has no " + typeName);
        std::optional<OperationArgument> fixed;
        if (b.contains("argument"))
            fixed = DecodeArgument(op->second.argument, b["argument"], ctx);
        std::weak_ptr<Component> weak = component->weak_from_this();
        auto call = op->second.call;
        ArgumentKind kind = op->second.argument;
        calls.push_back([weak, call, kind, fixed](const OperationArgument& eventValue) {
            // The locked pointer keeps the component alive until the call returns, even if the
            // operation leads to its removal. The destroyPending test covers the time when it is
            // marked but still in memory.
            auto c = weak.lock();
            if (!c || c->destroyPending()) return;
            call(*c, fixed ? *fixed : Convert(kind, eventValue));
        });
    }
    return calls;
}

}  // namespace engine
