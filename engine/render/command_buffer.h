#pragma once
// Command buffers: a named list of rendering commands recorded now and executed at once by
// Graphics::executeCommandBuffer. Material values are read when the buffer executes.

#include <string>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

class CommandBuffer {
public:
    CommandBuffer() = default;
    explicit CommandBuffer(std::string name_) : name(std::move(name_)) {}

    std::string name;

    // Removes every recorded command.
    void clear() { commands_.clear(); }
    // Frees the buffer's commands; it may be used again.
    void release() { clear(); }
    int commandCount() const { return static_cast<int>(commands_.size()); }

    // Later commands draw into `target` (the whole texture is the viewport). Until a target is set,
    // they draw into the active render target.
    void setRenderTarget(Ref<RenderTexture> target);
    // Fills the current target's colour and/or depth buffer.
    void clearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);
    // The view and projection for later draws (both identity until set, so clip space is world space).
    void setViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // Draws one sub-mesh of the renderer's mesh (posed, for a skinned renderer) with its object's
    // matrix and `material`. A null renderer or material, or a sub-mesh the mesh lacks, is reported
    // when the buffer executes and draws nothing.
    void drawRenderer(Ref<Renderer> renderer, Ref<Material> material, int subMeshIndex = 0);

private:
    friend struct CommandBufferAccess;
    struct SetTarget {
        Ref<RenderTexture> target;
    };
    struct Clear {
        bool depth, color;
        Color value;
        float depthValue;
    };
    struct SetMatrices {
        Matrix4x4 view, projection;
    };
    struct Draw {
        Ref<Renderer> renderer;
        Ref<Material> material;
        int subMesh;
    };
    using Command = std::variant<SetTarget, Clear, SetMatrices, Draw>;
    std::vector<Command> commands_;
};

}  // namespace engine
