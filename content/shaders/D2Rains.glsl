#version 100
// Rain: slanted streaks falling over the picture, from the noise texture, with a light grey-blue air.
//   _Color      tint of the streaks and the air (alpha scales both)
//   _NoiseTex   the weather noise; its blue channel (one random value per pixel) makes the streaks
//   _Density    how much rain: more, more streaks and a mistier air
//   _Speed      fall speed
//   _Exposure   brightness of the streaks
//   _Direction  slant: negative leans the tops to the left (rain blowing to the right)
// Its overlay is drawn at half the screen's width and a quarter of its height: streaks stay thin
// streaks, and along their length (a drop is 30 to 65 pixels long at 720 lines) they change slowly.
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

// One sheet of rain. Each column of the noise is one line of drops, stretched tall: `columns`
// lines across the screen's height, drops `dropLength` screen heights long, falling `fall` screen
// heights a second at _Speed 0.1. `amount` is the share of the sheet that is rain.
float Sheet(vec2 screen, float columns, float dropLength, float fall, float shift, float amount) {
    float across = (screen.x + screen.y * _Direction) * columns;
    // The noise is 256 columns wide; each repeat across the screen starts at another height.
    float repeat = floor(across / 256.0);
    float down = screen.y / (256.0 * dropLength) + mod(_Time.y * _Speed * fall * 10.0 / (256.0 * dropLength), 1.0);
    float drops = texture2D(_NoiseTex, vec2(across / 256.0, down + repeat * 0.37 + shift)).b;
    return smoothstep(1.0 - amount, 1.0, drops);
}

// The rain as a premultiplied colour over the picture (alpha: how much of it the rain hides).
vec4 Rain() {
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 screen = vec2(v_texcoord.x * aspect, v_texcoord.y);

    float amount = clamp(0.05 + 0.07 * max(_Density, 0.0), 0.0, 0.7);
    float near = Sheet(screen, 110.0, 0.09, 2.4, 0.0, amount);
    float middle = Sheet(screen, 170.0, 0.06, 1.8, 0.31, amount);
    float far = Sheet(screen, 260.0, 0.04, 1.3, 0.63, amount * 0.9);
    float streaks = near + middle * 0.65 + far * 0.4;

    // Rainy air: a soft, light grey-blue veil, never a dark one; the streaks over it.
    float veil = clamp(0.045 * max(_Density, 0.0), 0.0, 0.3) * _Color.a;
    float light = clamp(streaks * max(_Exposure, 0.0) * 0.1 * _Color.a, 0.0, 0.85);
    vec3 air = vec3(0.76, 0.82, 0.9) * _Color.rgb;
    vec3 streak = _Color.rgb * vec3(0.9, 0.95, 1.0);
    return vec4(air * veil * (1.0 - light) + streak * light, 1.0 - (1.0 - veil) * (1.0 - light));
}

void main() {
#ifdef OVERLAY
    gl_FragColor = Rain();
#else
    vec3 picture = texture2D(_MainTex, v_texcoord).rgb;
    vec4 rain = Rain();
    gl_FragColor = vec4(rain.rgb + picture * (1.0 - rain.a), 1.0);
#endif
}
