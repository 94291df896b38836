#pragma once

// Makes the five screen weather passes known to scene files, with their settings: "Shader" a
// shader name (content/shaders/<name>.glsl), "Noise" a picture path (it is set to wrap), "Color"
// [r, g, b, a], the rest numbers.
void RegisterEffectComponents();
