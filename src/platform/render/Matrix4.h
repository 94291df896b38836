#pragma once
#include "platform/core/Math.h"

namespace engine {

// A 4×4 matrix in column-major order, the layout GL reads uniforms in.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4 Identity() { return {}; }
    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }
    // Returns (x, y, z, w) of this matrix applied to the point (p, 1).
    void Apply(Vector3 p, float out[4]) const {
        for (int row = 0; row < 4; ++row)
            out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    }
};

}  // namespace engine
