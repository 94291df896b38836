#version 100
// Sandstorm: warm sandy dust blowing across the picture in long soft bands, from the noise texture.
//   _Color      tint over the sand colour (alpha scales how thick it is)
//   _NoiseTex   the weather noise (red: large clouds, green: finer ones, blue: grains); it wraps
//   _Size       scale of the dust bands (larger, bigger bands)
//   _Speed      drift to the right (negative: to the left), _VSpeed upwards
//   _Density    how thick the dust is: 0 none, 2 a light haze, 5 a thick storm
// Soft bands: its overlay is drawn at a quarter of the screen's width and height.
#pragma overlay_scale(0.25)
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
uniform float _Size;
uniform float _Speed;
uniform float _VSpeed;
uniform float _Density;

// The dust as a premultiplied colour over the picture (alpha: how much of it the dust hides).
vec4 Dust() {
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 screen = vec2(v_texcoord.x * aspect, v_texcoord.y) / max(_Size, 0.01);
    // The texture repeats every 1.0, so the drift wraps without a jump.
    vec2 wind = _Time.y * vec2(_Speed, _VSpeed);

    // Bands stretched along the wind: a slow wide sheet and a quicker, finer one over it.
    float wide = texture2D(_NoiseTex, vec2(screen.x * 0.22, screen.y * 0.6) - mod(wind * 0.35, 1.0)).r;
    float fine = texture2D(_NoiseTex, vec2(screen.x * 0.45, screen.y * 1.6) - mod(wind * 0.8, 1.0)).g;
    float dust = smoothstep(0.15, 0.9, wide * 0.65 + fine * 0.35);

    float thickness = max(_Density, 0.0) * _Color.a;
    float haze = clamp(1.0 - exp(-thickness * (0.1 + 0.38 * dust)), 0.0, 0.9);

    // Grains: a faint sparkle of sand racing past, only where the dust is.
    float grain = texture2D(_NoiseTex, screen * 2.3 - mod(wind * 3.0, 1.0)).b;
    float sparkle = smoothstep(0.82, 1.0, grain) * dust * min(thickness * 0.06, 0.25);

    vec3 sand = _Color.rgb * vec3(0.96, 0.82, 0.58);
    return vec4(sand * haze + sparkle * vec3(1.0, 0.93, 0.78), haze);
}

void main() {
#ifdef OVERLAY
    gl_FragColor = Dust();
#else
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec4 dust = Dust();
    gl_FragColor = vec4(dust.rgb + picture * (1.0 - dust.a), 1.0);
#endif
}
