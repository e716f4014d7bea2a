/*
 * Builds a flat rectangle or a circular fan as position, texture-coordinate and index lists, then
 * hands them to the mesh. Each public method forwards to its Internal twin, which works out the
 * vertices, sets the streams and ends in QMMeshUtility::RecalculateMeshData. The rectangle
 * supplies its own normals and asks for them to be kept, while the fan has them computed from its
 * triangles.
 */
#include "shared/utility/QMMeshCreation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "shared/utility/QMMeshUtility.h"

namespace Quillmarsh::Shared::Utility {

using engine::Vector2;
using engine::Vector3;

void QMMeshCreation::Rectangle(engine::Mesh& mesh, float width, float length, QMEnums::Axis forwardAxis, Vector2 uvX,
                               Vector2 uvY) {
    RectangleInternal(mesh, width, length, forwardAxis, uvX, uvY);
}

void QMMeshCreation::RectangleInternal(engine::Mesh& mesh, float width, float length, QMEnums::Axis forwardAxis,
                                       Vector2 uvX, Vector2 uvY) {
    // Both ranges zero stands for "not given". One zero range alone is kept: uvX (0, 0) with uvY
    // (0, 1) gives every vertex u = 0.
    if (uvX == Vector2::zero() && uvY == Vector2::zero()) uvX = uvY = Vector2(0, 1);
    const float w = width / 2, l = length / 2;
    std::array<Vector3, 4> vertices;
    Vector3 normal;
    // Each pair of triangles winds towards the normal: cross(b - a, c - a) points along it.
    std::array<int, 6> indexes;
    switch (forwardAxis) {
        case QMEnums::Axis::Z:
            // In every case the width varies fastest: corners 0 to 3 are (-w, -l), (w, -l), (-w,
            // l), (w, l). The shared texture coordinates below rely on that order.
            vertices = {Vector3(-w, 0, -l), Vector3(w, 0, -l), Vector3(-w, 0, l), Vector3(w, 0, l)};
            normal = Vector3::up();
            // This case lists its corners the other way round because X cross Z points to -Y. For
            // 2, 1, 0 the edges are (2w, 0, -2l) and (0, 0, -2l), whose cross product is (0, 4wl,
            // 0), which is up.
            indexes = {2, 1, 0, 1, 2, 3};
            break;
        case QMEnums::Axis::Y:
            vertices = {Vector3(-w, -l, 0), Vector3(w, -l, 0), Vector3(-w, l, 0), Vector3(w, l, 0)};
            normal = Vector3::forward();
            indexes = {0, 1, 2, 3, 2, 1};
            break;
        default:
            vertices = {Vector3(0, -w, -l), Vector3(0, w, -l), Vector3(0, -w, l), Vector3(0, w, l)};
            normal = Vector3::right();
            indexes = {0, 1, 2, 3, 2, 1};
            break;
    }
    const std::array<Vector3, 4> normals = {normal, normal, normal, normal};
    const std::array<Vector2, 4> uvs = {Vector2(uvX.x, uvY.x), Vector2(uvX.y, uvY.x), Vector2(uvX.x, uvY.y),
                                        Vector2(uvX.y, uvY.y)};
    // Positions go in first, since the other streams and the indexes refer to these vertices.
    mesh.setVertices(vertices);
    mesh.setNormals(normals);
    mesh.setUVs(0, std::span<const Vector2>(uvs));
    mesh.setTriangles(std::span<const int>(indexes), 0);
    QMMeshUtility::RecalculateMeshData(mesh, false);
}

void QMMeshCreation::Circle(engine::Mesh& mesh, float radius, int32_t resolution, float degrees, float uvRadius,
                            float rotationY) {
    CircleInternal(mesh, radius, resolution, degrees, uvRadius, rotationY);
}

void QMMeshCreation::CircleInternal(engine::Mesh& mesh, float radius, int32_t resolution, float degrees, float uvRadius,
                                    float rotationY) {
    // With resolution 8, 360 degrees give 9 rim vertices and 180 degrees give floor(4.5) = 4,
    // which then stand 60 degrees apart.
    const float rim = std::floor(degrees / 360.0f * (static_cast<float>(resolution) + 1.0f));
    // The rim's angle step divides by n - 1: one rim vertex (or none) makes no rim at all. More than a
    // mesh can hold (2^26 vertices) is refused by the mesh; the cap keeps the count an int.
    const int n = rim >= 2.0f ? static_cast<int>(std::min(rim, 67108864.0f)) : 0;
    // The centre is vertex 0, so rim step i becomes vertex i + 1.
    std::vector<Vector3> vertices{Vector3::zero()};
    std::vector<Vector2> uvs{Vector2(0.5f, 0.5f)};
    std::vector<int> triangles;
    const float toRadians = engine::mathf::PI / 180.0f;
    for (int i = 0; i < n; ++i) {
        // The fraction runs from 0 to 1 with both ends reached: five rim vertices over 360 degrees
        // step by 90, and the last falls on the first, closing the fan.
        const float angle =
            rotationY * toRadians + (static_cast<float>(i) / static_cast<float>(n - 1)) * toRadians * degrees;
        // Sine feeds x and cosine feeds z, so angle 0 points along +Z. A uvRadius of 0.5 makes the
        // rim touch the edges of the 0..1 texture square.
        const float s = std::sin(angle), c = std::cos(angle);
        vertices.emplace_back(s * radius, 0.0f, c * radius);
        uvs.emplace_back(s * uvRadius + 0.5f, c * uvRadius + 0.5f);
    }
    // n rim vertices make n - 1 triangles. Taking k before k + 1 winds them towards +Y, and with n
    // = 0 nothing is added.
    for (int k = 1; k < n; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
    mesh.setVertices(vertices);
    mesh.setUVs(0, std::span<const Vector2>(uvs));
    mesh.setTriangles(std::span<const int>(triangles), 0);
    QMMeshUtility::RecalculateMeshData(mesh, true);
}

}  // namespace Quillmarsh::Shared::Utility
