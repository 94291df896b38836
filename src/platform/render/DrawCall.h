#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Matrix4.h"

namespace engine {

class Texture;
class DeviceProgram;

// One corner of a quad: position, texture coordinate and a colour that multiplies the texture
// (premultiplied by its alpha, like the textures).
struct Vertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class BlendMode {
    Opaque,         // replaces what is there
    Premultiplied,  // over what is there, for premultiplied colours (every texture is stored so)
    Additive,       // added to what is there: glows, sparks
};

// A value handed to a shader uniform by name; the device skips names the program does not use.
struct ShaderValue {
    enum class Kind { Float, Vector, Matrix, Texture };
    std::string name;
    Kind kind = Kind::Float;
    float data[16] = {};
    const Texture* texture = nullptr;

    static ShaderValue Named(std::string name, Kind kind) {
        ShaderValue s;
        s.name = std::move(name);
        s.kind = kind;
        return s;
    }
    static ShaderValue Float(std::string name, float v) {
        ShaderValue s = Named(std::move(name), Kind::Float);
        s.data[0] = v;
        return s;
    }
    static ShaderValue Vector(std::string name, float x, float y, float z, float w) {
        ShaderValue s = Named(std::move(name), Kind::Vector);
        s.data[0] = x, s.data[1] = y, s.data[2] = z, s.data[3] = w;
        return s;
    }
    static ShaderValue OfMatrix(std::string name, const Matrix4& m) {
        ShaderValue s = Named(std::move(name), Kind::Matrix);
        for (int i = 0; i < 16; ++i) s.data[i] = m.m[i];
        return s;
    }
    static ShaderValue OfTexture(std::string name, const Texture* t) {
        ShaderValue s = Named(std::move(name), Kind::Texture);
        s.texture = t;
        return s;
    }
};

// Triangles drawn with one program, one set of uniform values and one blend mode.
struct DrawCall {
    DeviceProgram* program = nullptr;
    const std::vector<ShaderValue>* values = nullptr;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    BlendMode blend = BlendMode::Premultiplied;
    int keepRowsBelow = 0;  // rows of the target from the bottom that the call leaves as they are
};

}  // namespace engine
