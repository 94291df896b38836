#version 100
// Fast rain: one sheet of slanted streaks and no veil, two texture reads a pixel, for scenes that
// want rain on slower phones. The parameters mean what they mean in D2Rains. Its overlay is drawn at
// half the screen's width and a quarter of its height, as D2Rains' is.
#pragma overlay_scale(0.5, 0.25)

#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
uniform vec4 _Color;
uniform float _Density;
uniform float _Speed;
uniform float _Exposure;
uniform float _Direction;

// The streaks as a premultiplied colour over the picture.
vec4 Streaks() {
    float aspect = _ScreenParams.x / _ScreenParams.y;
    // 150 lines of drops across the screen's height, each drop a fifteenth of it long.
    float across = (v_texcoord.x * aspect + v_texcoord.y * _Direction) * 150.0 / 256.0;
    float down = v_texcoord.y * 15.0 / 256.0 + mod(_Time.y * _Speed * 1.2, 1.0) + floor(across) * 0.37;
    float drops = texture2D(_NoiseTex, vec2(across, down)).b;

    float amount = clamp(0.06 + 0.08 * max(_Density, 0.0), 0.0, 0.7);
    float streak = smoothstep(1.0 - amount, 1.0, drops);
    float light = clamp(streak * max(_Exposure, 0.0) * 0.12 * _Color.a, 0.0, 0.85);
    return vec4(_Color.rgb * vec3(0.9, 0.95, 1.0) * light, light);
}

void main() {
#ifdef OVERLAY
    gl_FragColor = Streaks();
#else
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec4 rain = Streaks();
    gl_FragColor = vec4(rain.rgb + picture * (1.0 - rain.a), 1.0);
#endif
}
