#version 100
// Fog: soft puffs of mist drifting over the picture, drawn from a pattern made right here.
//   _Color      tint of the fog (alpha scales how thick it is)
//   _Size       scale of the puffs (larger, bigger puffs)
//   _Speed      drift to the right (negative: to the left), _VSpeed upwards
//   _Density    how thick the fog is: 0 none, 2 a light mist, 5 a thick one
// Soft and slow: its overlay is drawn at a quarter of the screen's width and height.
#pragma overlay_scale(0.25)
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

varying vec2 v_texcoord;
uniform sampler2D _MainTex;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
uniform vec4 _Color;
uniform float _Size;
uniform float _Speed;
uniform float _VSpeed;
uniform float _Density;

// A value for each lattice point; the lattice repeats every 64 cells, so the drift can wrap.
float Lattice(vec2 cell) {
    cell = mod(cell, 64.0);
    vec2 q = fract(cell * vec2(0.1031, 0.1137) + 0.37);
    q += dot(q, q.yx + 21.17);
    return fract((q.x + q.y) * q.x);
}

float Puffs(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float bottom = mix(Lattice(i), Lattice(i + vec2(1.0, 0.0)), w.x);
    float top = mix(Lattice(i + vec2(0.0, 1.0)), Lattice(i + vec2(1.0, 1.0)), w.x);
    return mix(bottom, top, w.y);
}

// Four octaves: big soft shapes with a little detail on their edges.
float Clouds(vec2 p) {
    float sum = 0.0;
    float weight = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += weight * Puffs(p);
        p = p * 2.0 + vec2(5.3, 1.7);
        weight *= 0.5;
    }
    return sum / 0.9375;
}

// The mist as a premultiplied colour over the picture (alpha: how much of it the fog hides).
vec4 Fog() {
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 screen = vec2(v_texcoord.x * aspect, v_texcoord.y);
    float scale = 2.5 / max(_Size, 0.01);
    vec2 drift = mod(_Time.y * vec2(_Speed, _VSpeed), 64.0);

    // Two sheets at different scales and speeds, so the fog seems to have depth.
    float far = Clouds(screen * scale - drift * 0.7);
    float near = Clouds(screen * scale * 0.6 - drift * 1.3 + vec2(17.0, 3.0));
    float puffs = smoothstep(0.2, 0.85, mix(far, near, 0.55));

    // A little thicker near the ground, like morning mist.
    float low = 1.15 - 0.3 * v_texcoord.y;
    float thickness = max(_Density, 0.0) * _Color.a * low;
    float fog = clamp(1.0 - exp(-thickness * (0.08 + 0.4 * puffs)), 0.0, 0.92);

    vec3 mist = _Color.rgb * vec3(0.97, 0.98, 1.0);
    return vec4(mist * fog, fog);
}

void main() {
#ifdef OVERLAY
    gl_FragColor = Fog();
#else
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec4 fog = Fog();
    gl_FragColor = vec4(fog.rgb + picture * (1.0 - fog.a), 1.0);
#endif
}
