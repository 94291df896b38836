/*
 * Registers the five weather passes and ties their scene-file settings to fields. Each helper
 * template takes a pass's type description, adds a shared group of settings and returns it, so the
 * helpers nest: the noise fog takes the fog group with the noise setting on top.
 */
#include "zones/effects/EffectComponents.h"

#include "platform/content/Registry.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"
#include "zones/effects/WeatherNoise.h"

using namespace engine;

namespace {
template <class T>
ComponentType<T> NoiseSetting(ComponentType<T> type) {
    // Read by a custom function so that the path goes through WeatherNoise::Load, which sets the
    // texture to wrap. A null or empty path clears the texture without calling the loader.
    return type.Custom("Noise", [](T& pass, const nlohmann::json& j, const LoadContext& ctx) {
        auto path = j.is_null() ? std::string() : Codec<std::string>::Decode(j, ctx);
        pass.Noise = path.empty() ? nullptr : WeatherNoise::Load(path);
    });
}

// The fields are looked up by name in T, so both fog classes fit without a common fog base; a
// class lacking one of them does not compile.
template <class T>
ComponentType<T> FogSettings(ComponentType<T> type) {
    return type.Field("Color", &T::Color)
        .Field("Size", &T::Size)
        .Field("HorizontalSpeed", &T::HorizontalSpeed)
        .Field("VerticalSpeed", &T::VerticalSpeed)
        .Field("Density", &T::Density)
        .Field("Shader", &T::Shader);
}

template <class T>
ComponentType<T> RainSettings(ComponentType<T> type) {
    return NoiseSetting(type)
        .Field("Color", &T::Color)
        .Field("Density", &T::Density)
        .Field("Speed", &T::Speed)
        .Field("Exposure", &T::Exposure)
        .Field("Direction", &T::Direction)
        .Field("Shader", &T::Shader);
}
}  // namespace

void RegisterEffectComponents() {
    auto& r = Registry::Get();
    FogSettings(r.Add<D2FogsPE>("D2FogsPE"));
    NoiseSetting(FogSettings(r.Add<D2FogsNoiseTexPE>("D2FogsNoiseTexPE")));
    RainSettings(r.Add<D2RainsPE>("D2RainsPE"));
    RainSettings(r.Add<D2RainsFastPE>("D2RainsFastPE"));
    // Snow has no noise and no Density, so neither group of settings fits it and its fields are
    // listed here.
    r.Add<D2SnowsPE>("D2SnowsPE")
        .Field("Color", &D2SnowsPE::Color)
        .Field("ParticleMultiplier", &D2SnowsPE::ParticleMultiplier)
        .Field("Speed", &D2SnowsPE::Speed)
        .Field("Direction", &D2SnowsPE::Direction)
        .Field("Zoom", &D2SnowsPE::Zoom)
        .Field("Shader", &D2SnowsPE::Shader);
}
