/*
 * Decodes an emitter's settings from JSON into the structs that the particle code draws from.
 * Objects with optional names go through ReadFields, which calls one lambda per key and refuses
 * unknown ones, so a name left out keeps the struct's default. Both over-lifetime curves share
 * DecodeKeys. Rules that span several fields are checked after the whole object has been read,
 * since keys do not arrive in the order they were written.
 */
#include "platform/anim/ParticleSettingsReader.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
namespace {
using nlohmann::json;

constexpr Range kBurstCounts{0, 10000};
constexpr float kShortestBurstInterval = 0.01f;  // seconds; a burst repeated more often is a stream: use rateOverTime

void ReadFields(const json& j, const LoadContext& ctx, const char* what,
                const std::map<std::string, std::function<void(const json&)>>& fields) {
    // `what` only words the messages. Failures are reported at the caller's own context, so the
    // key is named in the text.
    if (!j.is_object()) ctx.Fail(std::string("expected the ") + what + " as an object");
    for (auto& [key, value] : j.items()) {
        auto field = fields.find(key);
        if (field == fields.end()) ctx.Fail(std::string("unknown ") + what + " setting " + key);
        field->second(value);
    }
}

template <class V>
OverLifetime<V> DecodeKeys(const json& j, const LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of [fraction of life, value]");
    // An empty list is accepted and leaves no keys, for which Evaluate returns its `none` value.
    OverLifetime<V> out;
    for (const auto& key : j) {
        if (!key.is_array() || key.size() != 2) ctx.Fail("expected a key as [fraction of life, value]");
        float at = Codec<float>::Decode(key[0], ctx);
        if (at < 0 || at > 1) ctx.Fail("a key's fraction of life is between 0 and 1");
        // Evaluate searches the keys front to back and needs them ascending. Equal fractions pass
        // and make a step: [0.5, 1] followed by [0.5, 2] jumps at half of life.
        if (!out.keys.empty() && at < out.keys.back().first) ctx.Fail("keys must come in order");
        out.keys.emplace_back(at, Codec<V>::Decode(key[1], ctx));
    }
    return out;
}
}  // namespace

FloatRange Codec<FloatRange>::Decode(const json& j, const LoadContext& ctx) {
    // A single number becomes both ends, and Pick then returns it without drawing from the random
    // stream.
    if (j.is_number()) {
        const auto v = static_cast<float>(DecodeNumber(j, ctx));
        return {v, v};
    }
    auto n = DecodeNumbers(j, ctx, 2, 2);
    return {n[0], n[1]};
}

ColorRange Codec<ColorRange>::Decode(const json& j, const LoadContext& ctx) {
    ColorRange out;
    // A plain colour leaves the mode at Between with one entry, which Pick returns as it is.
    if (!j.is_object()) {
        out.colors = {Codec<Color>::Decode(j, ctx)};
        return out;
    }
    // The exact size refuses any additional name next to "oneOf", as the check below does for
    // "min" and "max".
    if (j.size() == 1 && j.contains("oneOf")) {
        out.mode = ColorRange::Mode::OneOf;
        out.colors = Codec<std::vector<Color>>::Decode(j["oneOf"], ctx);
        if (out.colors.empty()) ctx.Fail("\"oneOf\" needs at least one colour");
        return out;
    }
    if (j.size() != 2 || !j.contains("min") || !j.contains("max"))
        ctx.Fail("expected a colour, {\"min\": colour, \"max\": colour} or {\"oneOf\": [colours]}");
    out.colors = {Codec<Color>::Decode(j["min"], ctx), Codec<Color>::Decode(j["max"], ctx)};
    return out;
}

EmitterShape Codec<EmitterShape>::Decode(const json& j, const LoadContext& ctx) {
    EmitterShape s;
    // A spread outside 0 to 360 is clamped rather than refused: 400 becomes 360.
    ReadFields(j, ctx, "shape",
               {{"type", [&](const json& v) {
                     s.type = DecodeEnum<EmitterShapeType>(v, ctx, {{"Point", EmitterShapeType::Point}, {"Cone", EmitterShapeType::Cone},
                                                                    {"Box", EmitterShapeType::Box}, {"Circle", EmitterShapeType::Circle}});
                 }},
                {"offset", [&](const json& v) { s.offset = Codec<Vector2>::Decode(v, ctx); }},
                {"angle", [&](const json& v) { s.angle = Codec<float>::Decode(v, ctx); }},
                {"spread", [&](const json& v) { s.spread = Mathf::Clamp(Codec<float>::Decode(v, ctx), 0, 360); }},
                {"size", [&](const json& v) { s.size = Codec<Vector2>::Decode(v, ctx); }},
                {"radius", [&](const json& v) { s.radius = Codec<float>::Decode(v, ctx); }},
                {"edge", [&](const json& v) { s.edge = Codec<bool>::Decode(v, ctx); }},
                {"radial", [&](const json& v) { s.radial = Codec<bool>::Decode(v, ctx); }}});
    return s;
}

ParticleBurst Codec<ParticleBurst>::Decode(const json& j, const LoadContext& ctx) {
    ParticleBurst b;
    ReadFields(j, ctx, "burst",
               {{"time", [&](const json& v) { b.time = Codec<float>::Decode(v, ctx); }},
                {"count", [&](const json& v) {
                     // [20, 40] sets the least and the most, while a single 30 sets both to 30. A
                     // pair in falling order such as [40, 20] is refused below.
                     if (v.is_array()) {
                         if (v.size() != 2) ctx.Fail("expected a count or [least, most]");
                         b.minCount = DecodeInRange<int>(v[0], ctx, kBurstCounts);
                         b.maxCount = DecodeInRange<int>(v[1], ctx, kBurstCounts);
                     } else {
                         b.minCount = b.maxCount = DecodeInRange<int>(v, ctx, kBurstCounts);
                     }
                     if (b.minCount < 0 || b.maxCount < b.minCount) ctx.Fail("expected a count or [least, most]");
                 }},
                {"cycles", [&](const json& v) { b.cycles = Codec<int>::Decode(v, ctx); }},
                {"interval", [&](const json& v) { b.interval = Codec<float>::Decode(v, ctx); }}});
    if (b.cycles < 0) ctx.Fail("cycles is 0 (for ever) or more");
    // The interval matters only when the burst repeats, so one cycle with interval 0 passes, while
    // three cycles at 0.005 s fail. The message spells out the limit and has to change along with
    // kShortestBurstInterval.
    if (b.cycles != 1 && b.interval < kShortestBurstInterval)
        ctx.Fail("a repeated burst needs an interval of at least 0.01 s");
    return b;
}

SizeOverLifetime Codec<SizeOverLifetime>::Decode(const json& j, const LoadContext& ctx) { return DecodeKeys<float>(j, ctx); }
ColorOverLifetime Codec<ColorOverLifetime>::Decode(const json& j, const LoadContext& ctx) { return DecodeKeys<Color>(j, ctx); }

}  // namespace engine
