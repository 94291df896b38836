#include "platform/render/BuiltinShaders.h"

#include "platform/render/Shader.h"

namespace engine {

const std::shared_ptr<Shader>& BuiltinShaders::Copy() {
    static const std::shared_ptr<Shader> shader = Shader::FromSource("Copy", R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
uniform sampler2D _MainTex;
void main() {
    gl_FragColor = texture2D(_MainTex, v_texcoord);
}
)");
    return shader;
}

const std::shared_ptr<Shader>& BuiltinShaders::Sprite() {
    static const std::shared_ptr<Shader> shader = Shader::FromSource("Sprite", R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
varying vec4 v_color;
uniform sampler2D _MainTex;
void main() {
    gl_FragColor = texture2D(_MainTex, v_texcoord) * v_color;
}
)");
    return shader;
}

const std::shared_ptr<Shader>& BuiltinShaders::Shaded() {
    static const std::shared_ptr<Shader> shader = Shader::FromSource("Shaded", R"(#version 100
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)");
    return shader;
}

const std::shared_ptr<Shader>& BuiltinShaders::Flat() {
    static const std::shared_ptr<Shader> shader = Shader::FromSource("Flat", R"(#version 100
precision mediump float;
uniform vec4 _Color;
void main() {
    gl_FragColor = _Color;
}
)");
    return shader;
}

}  // namespace engine
