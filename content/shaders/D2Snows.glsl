#version 100
// Snow: round soft flakes in four layers (big and quick in front, small and slow behind),
// swaying as they fall, with a light wintry veil.
//   _Color       tint of the flakes (alpha scales them)
//   _Multiplier  how much snow: 1 a few flakes, 10 a good fall, 50 a blizzard; below 1 it fades out
//   _Speed       fall speed
//   _Direction   sideways drift: positive to the right
//   _Zoom        size of the flakes (larger, bigger and fewer)
// Its overlay is drawn at half the screen's width and height: the flakes are soft. Laid over the
// picture on its own, the flakes are drawn as quads where they are (the pass finds them as Flakes()
// below does, SnowFlakes.cpp), over the veil laid as one flat colour.
#pragma overlay_scale(0.5)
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
uniform float _Multiplier;
uniform float _Speed;
uniform float _Direction;
uniform float _Zoom;

// A value in 0..1 for each cell; cells repeat every 256, so the fall can wrap without a jump.
float CellValue(vec2 cell) {
    cell = mod(cell, 256.0);
    vec2 q = fract(cell * vec2(0.1618, 0.2718) + vec2(0.31, 0.77));
    q += dot(q, q.yx + 19.19);
    return fract(q.x * q.y * 3.7);
}

// One layer: the screen cut into cells that fall together, at most one flake in each cell.
float Flakes(vec2 screen, float cells, float fall, float layer, float chance) {
    float shift = _Time.y * fall * cells;
    vec2 p = screen * cells + mod(vec2(-shift * _Direction, shift), 256.0) + layer * 57.0;
    vec2 cell = floor(p);
    vec2 inside = fract(p);
    float here = CellValue(cell);
    if (here >= chance) return 0.0;
    vec2 centre = 0.3 + 0.4 * vec2(CellValue(cell + 17.0), CellValue(cell + 41.0));
    centre.x += 0.1 * sin(_Time.y * (0.7 + here) + here * 6.283);
    float radius = 0.1 + 0.07 * CellValue(cell + 7.0);
    float d = length(inside - centre);
    return 1.0 - smoothstep(radius * 0.35, radius, d);
}

// The snow as a premultiplied colour over the picture (alpha: how much of it the snow hides).
vec4 Snow() {
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 screen = vec2(v_texcoord.x * aspect, v_texcoord.y);
    float amount = max(_Multiplier, 0.0);
    // The share of cells with a flake grows with the amount and never reaches all of them.
    float chance = 1.0 - exp(-amount * 0.04);
    float zoom = max(_Zoom, 0.01);
    float fall = _Speed * 0.06;

    float snow = 0.0;
    for (int i = 0; i < 4; ++i) {
        float depth = float(i);
        float cells = (5.0 + depth * 4.0) / zoom;
        float speed = fall * (1.0 - depth * 0.17);
        snow += Flakes(screen, cells, speed, depth, chance) * (1.0 - depth * 0.15);
    }

    float veil = clamp(amount * 0.004, 0.0, 0.2) * _Color.a;
    float flakes = clamp(snow * _Color.a, 0.0, 0.95);
    return vec4(vec3(0.93, 0.96, 1.0) * veil * (1.0 - flakes) + _Color.rgb * flakes, 1.0 - (1.0 - veil) * (1.0 - flakes));
}

#ifdef QUADS
// One flake (over the veil, which the pass lays first): v_texcoord from -1 to 1 across it (its
// radius), v_color.r its layer's weight.
varying vec4 v_color;

vec4 SnowQuad() {
    float flake = (1.0 - smoothstep(0.35, 1.0, length(v_texcoord))) * v_color.r;
    float flakes = clamp(flake * _Color.a, 0.0, 0.95);
    return vec4(_Color.rgb * flakes, flakes);
}
#endif

void main() {
#ifdef QUADS
    gl_FragColor = SnowQuad();
#elif defined(OVERLAY)
    gl_FragColor = Snow();
#else
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec4 snow = Snow();
    gl_FragColor = vec4(snow.rgb + picture * (1.0 - snow.a), 1.0);
#endif
}
