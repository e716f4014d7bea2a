#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials.

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)
public:
    Bounds localBounds() const override;
    const Mesh* meshForDrawing(Matrix4x4& objectToWorld) override;
};

}  // namespace engine
