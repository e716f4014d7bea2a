#pragma once
// Immediate rendering operations and the render-pipeline query.

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

namespace Graphics {
// Runs every command of the buffer now, in order. The active render target is left as it was.
void executeCommandBuffer(const CommandBuffer& buffer);
// Full-screen copy: every texel of `destination` takes the bilinear sample of `source` at its centre
// (an exact copy for equal sizes). A null source or destination logs an error and copies nothing.
void blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination);

// Flat drawing into a target's colour buffer, as the user interface draws: `rect` in pixels from the
// target's bottom-left corner, covering the pixels whose centres lie inside it, blended over what is
// there by the colour's alpha and clipped to the target. The depth buffer is left as it is.
void fillRect(RenderTexture& target, Rect rect, Color color);
// The texture stretched over `rect` (bilinear samples), times `tint`.
void drawTexture(RenderTexture& target, Rect rect, const Texture& texture, Color tint = Color::white());
}  // namespace Graphics

// A scriptable render pipeline's settings asset. The engine renders with its built-in pipeline only,
// so no such asset is ever active.
class RenderPipelineAsset : public Object {
    ENGINE_CLASS(RenderPipelineAsset, Object)
};

namespace GraphicsSettings {
// Always null: the built-in pipeline is in use.
Ref<RenderPipelineAsset> currentRenderPipeline();
Ref<RenderPipelineAsset> defaultRenderPipeline();
}  // namespace GraphicsSettings

}  // namespace engine
