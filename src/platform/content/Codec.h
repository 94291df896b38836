#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/Resources.h"

namespace engine {

// How a setting is read from a scene file. Specialise Codec<T> for a type of your own.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static bool Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        return j.get<bool>();
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        if constexpr (std::is_unsigned_v<T>) {
            if (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() < 0) ctx.Fail("number out of range");
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("number out of range");
            return static_cast<T>(v);
        } else {
            auto v = j.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                ctx.Fail("number out of range");
            return static_cast<T>(v);
        }
    }
};

// A number of a sane size: finite (a number written too large for its type reads as infinity)
// and at most limits::kLargestNumber either way.
inline double DecodeNumber(const nlohmann::json& j, const LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > limits::kLargestNumber)
        ctx.Fail("number out of range (" + j.dump() + "): at most " + std::to_string(static_cast<long>(limits::kLargestNumber)) +
                 " either way");
    return v;
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Decode(const nlohmann::json& j, const LoadContext& ctx) { return static_cast<T>(DecodeNumber(j, ctx)); }
};

// The values a number setting may take, both ends included: for settings that size what is made
// (counts, lengths of lists, lengths laid out in pieces), so that no file makes the game allocate
// or loop without bound.
struct Range {
    double min, max;
};

template <class T>
T DecodeInRange(const nlohmann::json& j, const LoadContext& ctx, Range range) {
    double v = 0;
    if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<double>();
    } else {
        v = static_cast<double>(Codec<T>::Decode(j, ctx));
    }
    if (!(v >= range.min && v <= range.max)) {  // NaN and infinities too
        auto text = [](double d) {
            std::string s = std::to_string(d);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        ctx.Fail("expected " + text(range.min) + " to " + text(range.max) + ", not " + j.dump());
    }
    return static_cast<T>(v);
}

template <>
struct Codec<std::string> {
    static std::string Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        return j.get<std::string>();
    }
};

inline std::vector<float> DecodeNumbers(const nlohmann::json& j, const LoadContext& ctx, size_t minCount,
                                        size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        ctx.Fail("expected an array of " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    std::vector<float> out;
    for (const auto& e : j) {
        if (!e.is_number()) ctx.Fail("expected an array of numbers");
        out.push_back(static_cast<float>(DecodeNumber(e, ctx)));
    }
    return out;
}

template <>
struct Codec<Vector2> {
    static Vector2 Decode(const nlohmann::json& j, const LoadContext& ctx) {
        auto n = DecodeNumbers(j, ctx, 2, 2);
        return {n[0], n[1]};
    }
};

template <>
struct Codec<Vector3> {
    static Vector3 Decode(const nlohmann::json& j, const LoadContext& ctx) {
        auto n = DecodeNumbers(j, ctx, 2, 3);
        return {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static Color Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                ctx.Fail("expected a colour like \"#ff8800\"");
            auto byte = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
        auto n = DecodeNumbers(j, ctx, 3, 4);
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
};

// A name out of a fixed list, e.g. "Dynamic" for a body type.
template <class E>
E DecodeEnum(const nlohmann::json& j, const LoadContext& ctx, const std::map<std::string, E>& names) {
    auto text = Codec<std::string>::Decode(j, ctx);
    auto it = names.find(text);
    if (it == names.end()) ctx.Fail("unknown value '" + text + "'");
    return it->second;
}

template <class T>
struct Codec<std::vector<T>> {
    static std::vector<T> Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        if (j.size() > limits::kLongestList)
            ctx.Fail("a list of " + std::to_string(j.size()) + " is longer than " + std::to_string(limits::kLongestList));
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(Codec<T>::Decode(e, ctx));
        return out;
    }
};

// A resource by path, e.g. a picture or a sound. A missing one is logged by Resources and reads empty.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static std::shared_ptr<T> Decode(const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) ctx.Fail("expected a resource path");
        return Resources::Load<T>(j.get<std::string>());
    }
};

// {"ref": "Path/Within/File"} (or just the path as text); null for none.
inline GameObject* DecodeReferencedObject(const nlohmann::json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string path;
    if (j.is_string())
        path = j.get<std::string>();
    else if (j.is_object() && j.contains("ref") && j["ref"].is_string())
        path = j["ref"].get<std::string>();
    else
        ctx.Fail("expected a reference like {\"ref\": \"Object/Child\"}");
    GameObject* target = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!target && !ctx.copying) ctx.Fail("reference '" + path + "' does not resolve");
    return target;
}

template <>
struct Codec<Ref<GameObject>> {
    static Ref<GameObject> Decode(const nlohmann::json& j, const LoadContext& ctx) {
        GameObject* o = DecodeReferencedObject(j, ctx);
        return o ? o->ref() : Ref<GameObject>{};
    }
};

template <>
struct Codec<Ref<Transform>> {
    static Ref<Transform> Decode(const nlohmann::json& j, const LoadContext& ctx) {
        GameObject* o = DecodeReferencedObject(j, ctx);
        return o ? o->transformRef() : Ref<Transform>{};
    }
};

// A reference to a component: the first component of that type on the referenced object, or the
// one at "index" among them ({"ref": "Body", "index": 1} for a second wheel joint).
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Ref<T> Decode(const nlohmann::json& j, const LoadContext& ctx) {
        GameObject* o = DecodeReferencedObject(j, ctx);
        if (!o) return {};
        size_t index = 0;
        if (j.is_object() && j.contains("index")) index = Codec<size_t>::Decode(j["index"], ctx);
        auto all = o->GetComponents<T>();
        if (index >= all.size())
            ctx.Fail("referenced object '" + o->name() + "' has no component of the expected type" +
                     (index ? " at index " + std::to_string(index) : ""));
        return all[index]->template ref<T>();
    }
};

}  // namespace engine
