#pragma once
// Two procedural shapes filled stream by stream into a given mesh (its streams are replaced): a
// rectangle of two triangles and a circular fan. 16-bit indexes, as the mesh's default.

#include <cstdint>

#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility {

class QMMeshCreation {
public:
    QMMeshCreation() = delete;

    // A width x length rectangle centred on the origin, facing its normal: +Y for forwardAxis Z (in
    // the XZ plane, length along Z), +Z for Y (in the XY plane, length along Y), +X for X and any
    // other value (in the YZ plane, width along Y). Texture coordinates: uvX is the range of u across
    // the width and uvY the range of v along the length; both zero (vector equality) means (0, 1)
    // each. Tangents and bounds are recomputed; the normals stay as given.
    static void Rectangle(engine::Mesh& mesh, float width, float length, QMEnums::Axis forwardAxis, engine::Vector2 uvX,
                          engine::Vector2 uvY);

    // A fan in the XZ plane facing +Y: the centre, then floor(degrees / 360 * (resolution + 1)) rim
    // vertices from rotationY to rotationY + degrees (both included, degrees turning from +Z towards
    // +X), each rim pair a triangle with the centre. A full circle has resolution + 1 rim vertices, the
    // first and last at one place. Fewer than two rim vertices make no rim: the mesh holds the centre
    // only. Normals, tangents and bounds are recomputed.
    static void Circle(engine::Mesh& mesh, float radius, int32_t resolution, float degrees, float uvRadius,
                       float rotationY);

private:
    static void RectangleInternal(engine::Mesh& mesh, float width, float length, QMEnums::Axis forwardAxis,
                                  engine::Vector2 uvX, engine::Vector2 uvY);
    static void CircleInternal(engine::Mesh& mesh, float radius, int32_t resolution, float degrees, float uvRadius,
                               float rotationY);
};

}  // namespace Quillmarsh::Shared::Utility
