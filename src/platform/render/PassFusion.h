#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader;

// Full-screen passes that follow each other can run as one draw. A pass whose shader reads the
// picture only at its own pixel (`texture2D(_MainTex, v_texcoord)`) and draws with the full-screen
// vertex stage can hand its colour straight to the next pass's shader: the fused program runs the
// fragment code of each stage in turn, in one pass over the screen, with no picture stored between
// them. Each stage keeps its own uniforms under its own names (UniformName); the values the
// engine gives every blit (_MainTex, _Time, _ScreenParams, _MainTex_TexelSize) are shared. Between
// stages the colour is clamped to 0..1, as storing it in a picture would.
namespace PassFusion {

// Why a shader cannot join a fused pass, or "" when it can.
std::string Obstacle(const Shader& shader);

// One shader that runs the stages in order, or null with the reason in `error`.
std::shared_ptr<Shader> Fuse(const std::vector<const Shader*>& stages, std::string& error);
// The same for the overlay variants of shaders (Shader::Overlay): the fused program writes the
// overlay of all the stages laid one over the other, in order.
std::shared_ptr<Shader> FuseOverlays(const std::vector<const Shader*>& overlays, std::string& error);

// The name a stage's own uniform has in the fused program.
std::string UniformName(std::string_view uniform, size_t stage);

// The values the engine gives every full-screen draw alike, shared by all stages.
bool IsShared(std::string_view uniform);

}  // namespace PassFusion

}  // namespace engine
