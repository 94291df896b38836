#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenPass.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine::test {

// Mixes the picture towards _Color by _Density; knows nothing of a noise texture.
inline constexpr const char* kTintShader = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Density;
void main() {
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    gl_FragColor = vec4(mix(picture, _Color.rgb, clamp(_Density, 0.0, 1.0)), 1.0);
}
#endif
)";

// The same with the tint taken from a noise texture.
inline constexpr const char* kNoiseTintShader = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
#ifdef VERTEX
attribute vec3 a_position;
attribute vec2 a_texcoord;
void main() {
    v_texcoord = a_texcoord;
    gl_Position = vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform vec4 _Color;
uniform float _Density;
void main() {
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec3 noise = texture2D(_NoiseTex, v_texcoord).rgb * _Color.rgb;
    gl_FragColor = vec4(mix(picture, noise, clamp(_Density, 0.0, 1.0)), 1.0);
}
#endif
)";

// The way the game's weather passes work: a new material from the shader every frame, each
// parameter set only when the shader declares it, then the blit.
struct TintPass : ScreenPass {
    std::shared_ptr<Shader> shader;
    Color color{1, 0, 0, 1};
    std::shared_ptr<Texture> noise;
    float density = 1;
    std::unique_ptr<Material> material;
    std::vector<std::string> propertiesSet;

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        material.reset();
        propertiesSet.clear();
        if (shader) {
            material = std::make_unique<Material>(shader);
            auto set = [&](const char* name, auto apply) {
                if (!material->HasProperty(name)) return;
                apply();
                propertiesSet.push_back(name);
            };
            set("_Color", [&] { material->SetColor("_Color", color); });
            set("_NoiseTex", [&] { material->SetTexture("_NoiseTex", noise); });
            set("_Density", [&] { material->SetFloat("_Density", density); });
        }
        if (shader && material) Graphics::Blit(source, destination, *material);
    }
};

// A pass made from one fragment body over `picture` (the source colour).
struct ShaderPass : ScreenPass {
    std::shared_ptr<Shader> shader;
    explicit ShaderPass(const std::string& body)
        : shader(Shader::FromSource("Test", "#version 100\nprecision mediump float;\nvarying vec2 v_texcoord;\n"
                                            "uniform sampler2D _MainTex;\nuniform vec4 _Time;\nuniform vec4 _ScreenParams;\n"
                                            "void main() {\n vec4 picture = texture2D(_MainTex, v_texcoord);\n" +
                                                body + "\n}\n")) {}
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        Material m(shader);
        Graphics::Blit(source, destination, m);
    }
};

}  // namespace engine::test
