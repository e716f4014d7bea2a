#pragma once
// 4x4 float matrix, column vectors (M * v), stored column-major: m[col * 4 + row].

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 translate(Vector3 t);
    static Matrix4x4 rotate(Quaternion q);
    static Matrix4x4 scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Projection into clip space with z in [-1, 1]; fov is the vertical field of view in degrees.
    static Matrix4x4 perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vector4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    void setColumn(int c, Vector4 v) { m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Full projective transform (divides by w when w is not zero).
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform that ignores the bottom row.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    Vector3 multiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    float determinant() const;
    // The inverse; the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const;
    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    bool isIdentity() const;
};

}  // namespace engine
