#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/content/Codec.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

// The value an operation bound in a scene is called with: none, or one argument.
using OperationArgument = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgumentKind { None, Int, Float, Bool, String };

// Everything the content loader knows of one component type: how to make it, its settings by name
// and the operations a scene may bind to events.
struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(GameObject&)> add;
    std::function<bool(const Component&)> isInstance;
    std::map<std::string, std::function<void(Component&, const nlohmann::json&, const LoadContext&)>> fields;
    struct Operation {
        ArgumentKind argument = ArgumentKind::None;
        std::function<void(Component&, const OperationArgument&)> call;
    };
    std::map<std::string, Operation> operations;
};

template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

    // A setting kept in a member.
    // (Members of a base class of T serve as well.)
    template <class M, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    ComponentType& Field(const std::string& name, M C::*member) {
        info_.fields[name] = [member](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            static_cast<T&>(c).*member = Codec<M>::Decode(j, ctx);
        };
        return *this;
    }
    // A number setting kept in a member, refused outside `range`.
    template <class M, class C, class = std::enable_if_t<std::is_base_of_v<C, T> && std::is_arithmetic_v<M>>>
    ComponentType& Field(const std::string& name, M C::*member, Range range) {
        info_.fields[name] = [member, range](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            static_cast<T&>(c).*member = DecodeInRange<M>(j, ctx, range);
        };
        return *this;
    }
    // A setting applied through a setter (for values that a live object must act on).
    template <class M, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    ComponentType& Property(const std::string& name, void (C::*setter)(M)) {
        using V = std::decay_t<M>;
        info_.fields[name] = [setter](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            (static_cast<T&>(c).*setter)(Codec<V>::Decode(j, ctx));
        };
        return *this;
    }
    // A setting with its own reader, for anything unusual (event lists, enums).
    ComponentType& Custom(const std::string& name, std::function<void(T&, const nlohmann::json&, const LoadContext&)> read) {
        info_.fields[name] = [read](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            read(static_cast<T&>(c), j, ctx);
        };
        return *this;
    }
    template <class E, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    ComponentType& Enum(const std::string& name, E C::*member, std::map<std::string, E> names) {
        return Custom(name, [member, names](T& c, const nlohmann::json& j, const LoadContext& ctx) {
            c.*member = DecodeEnum(j, ctx, names);
        });
    }

    template <class R, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    ComponentType& Operation(const std::string& name, R (C::*fn)()) {
        info_.operations[name] = {ArgumentKind::None, [fn](Component& c, const OperationArgument&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class A, class C, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    ComponentType& Operation(const std::string& name, R (C::*fn)(A)) {
        using V = std::decay_t<A>;
        info_.operations[name] = {KindOf<V>(), [fn](Component& c, const OperationArgument& arg) {
                                      if (auto* v = std::get_if<V>(&arg)) (static_cast<T&>(c).*fn)(*v);
                                  }};
        return *this;
    }

private:
    template <class V>
    static constexpr ArgumentKind KindOf() {
        if constexpr (std::is_same_v<V, int>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<V, float>) return ArgumentKind::Float;
        else if constexpr (std::is_same_v<V, bool>) return ArgumentKind::Bool;
        else {
            static_assert(std::is_same_v<V, std::string>, "operations take no argument, or an int, float, bool or string");
            return ArgumentKind::String;
        }
    }
    ComponentTypeInfo& info_;
};

// Component types by name. Each layer and game folder registers its types once at start.
class Registry {
public:
    static Registry& Get();

    template <class T>
    ComponentType<T> Add(const std::string& name) {
        auto& info = types_[name];
        info = ComponentTypeInfo{};
        info.name = name;
        info.type = typeid(T);
        info.add = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return ComponentType<T>(info);
    }

    const ComponentTypeInfo* Find(const std::string& name) const;
    // The registered name of a live component (its most derived registered type).
    const ComponentTypeInfo* TypeOf(const Component& c) const;
    size_t size() const { return types_.size(); }

private:
    std::map<std::string, ComponentTypeInfo> types_;
};

// Reads an event binding list from a scene file:
//   [{"target": "Path/To/Object", "component": "UIManager", "operation": "LoadLevel", "argument": 3}]
// Each becomes a call that does nothing once its target is gone. `eventValue` passes the event's own
// value (a toggle's state, a page number) to operations bound without an argument.
std::vector<std::function<void(const OperationArgument& eventValue)>> ReadBindings(const nlohmann::json& j,
                                                                                  const LoadContext& ctx);

}  // namespace engine
