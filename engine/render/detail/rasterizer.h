#pragma once
// Engine-internal: drawing one sub-mesh into a render target on the CPU.

#include "engine/math/matrix4x4.h"

namespace engine {
class Mesh;
class Material;
class RenderTexture;
}  // namespace engine

namespace engine::detail {

// A pixel rectangle of the target; draws are clipped to it.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Draws triangle sub-mesh `subMesh` of `mesh` with `material`'s shader. Clip space maps onto the
// viewport; the target's depth buffer is used when it has one and the shader asks for it. Sub-meshes
// of other topologies, and indexes beyond the vertex count, draw nothing.
void drawSubMesh(RenderTexture& target, const Viewport& viewport, const Mesh& mesh, int subMesh, const Material& material,
                 const Matrix4x4& objectToWorld, const Matrix4x4& worldToClip);

}  // namespace engine::detail
