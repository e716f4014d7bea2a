/*
 * Replays recorded command buffers and draws flat content straight into a target's pixels, all on
 * the CPU. The CommandBuffer methods only append a command, copying its arguments; nothing is
 * drawn until executeCommandBuffer walks the list in order, carrying a current target and a
 * world-to-clip matrix from one command to the next. Draws end in detail::drawSubMesh, while blit,
 * fillRect and drawTexture write the colour buffer themselves and leave depth alone. When source
 * and target are the same texture, the pixels are copied first, because they are overwritten while
 * being read.
 */
#include "engine/render/graphics.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/mesh/mesh.h"
#include "engine/render/detail/blend.h"
#include "engine/render/detail/rasterizer.h"
#include "engine/render/texture_2d.h"

namespace engine {

void CommandBuffer::setRenderTarget(Ref<RenderTexture> target) { commands_.emplace_back(SetTarget{target}); }
void CommandBuffer::clearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
    commands_.emplace_back(Clear{clearDepth, clearColor, backgroundColor, depth});
}
void CommandBuffer::setViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    commands_.emplace_back(SetMatrices{view, projection});
}
void CommandBuffer::drawRenderer(Ref<Renderer> renderer, Ref<Material> material, int subMeshIndex) {
    commands_.emplace_back(Draw{renderer, material, subMeshIndex});
}

// Gives executeCommandBuffer, a free function, its one route to the recorded list and to the
// command types it tells apart with std::get_if.
struct CommandBufferAccess {
    static const auto& commands(const CommandBuffer& b) { return b.commands_; }
    using SetTarget = CommandBuffer::SetTarget;
    using Clear = CommandBuffer::Clear;
    using SetMatrices = CommandBuffer::SetMatrices;
    using Draw = CommandBuffer::Draw;
};

namespace Graphics {

void executeCommandBuffer(const CommandBuffer& buffer) {
    using A = CommandBufferAccess;
    // The state is local to this call, so the active target is only a starting point and a
    // SetTarget command never changes it. Until a SetMatrices command arrives the identity stands
    // in, and world positions are taken as clip coordinates.
    Ref<RenderTexture> target = RenderTexture::active();
    Matrix4x4 worldToClip = Matrix4x4::identity();
    const std::string label = "Command buffer '" + buffer.name + "': ";
    for (const auto& command : A::commands(buffer)) {
        if (const auto* set = std::get_if<A::SetTarget>(&command)) {
            target = set->target;
            // A null target stays current, so each later clear or draw logs its own error until
            // another SetTarget supplies one.
            if (!target) Log::error(label + "the render target is null");
        } else if (const auto* clear = std::get_if<A::Clear>(&command)) {
            if (RenderTexture* t = target.get()) t->clear(clear->depth, clear->color, clear->value, clear->depthValue);
            else Log::error(label + "nothing to clear: there is no render target");
        } else if (const auto* m = std::get_if<A::SetMatrices>(&command)) {
            // Camera space looks along +Z; the projection expects -Z, as Camera::projectionMatrix does.
            worldToClip = m->projection * m->view;
        } else if (const auto* draw = std::get_if<A::Draw>(&command)) {
            RenderTexture* t = target.get();
            Renderer* renderer = draw->renderer.get();
            const Material* material = draw->material.get();
            if (!t) {
                Log::error(label + "cannot draw: there is no render target");
                continue;
            }
            if (!renderer || !material) {
                Log::error(label + (renderer ? "the material to draw with is null" : "the renderer to draw is null"));
                continue;
            }
            // Filled in by meshForDrawing, and meaningful only when that returns a mesh. A
            // renderer with no mesh is skipped without an error.
            Matrix4x4 objectToWorld;
            const Mesh* mesh = renderer->meshForDrawing(objectToWorld);
            if (!mesh) continue;
            // drawSubMesh makes the same range check but returns silently; testing here lets the
            // log name the object.
            if (draw->subMesh < 0 || draw->subMesh >= mesh->subMeshCount()) {
                Log::error(label + "'" + renderer->gameObject().name() + "' has no sub-mesh " + std::to_string(draw->subMesh));
                continue;
            }
            detail::drawSubMesh(*t, {0, 0, t->width(), t->height()}, *mesh, draw->subMesh, *material, objectToWorld, worldToClip);
        }
    }
}

void blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination) {
    const Texture* src = source.get();
    RenderTexture* dst = destination.get();
    if (!src || !dst) {
        Log::error(std::string("Graphics::blit: the ") + (src ? "destination" : "source") + " is null");
        return;
    }
    const std::span<Color32> out = dst->colorBuffer();
    if (out.empty()) return;
    const int w = dst->width(), h = dst->height();
    // Copying a texture onto itself must read the original texels.
    std::vector<Color32> copy;
    // Both pointers are compared as Texture. The colour buffer is known to be non-empty here, so
    // an empty copy below can only mean that source and destination differ.
    if (static_cast<const Texture*>(dst) == src) copy.assign(out.begin(), out.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Half a texel is added to sample at centres: with w = 4, x = 0 gives u = 0.125 and x
            // = 3 gives 0.875.
            const Vector2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            Color c;
            if (!copy.empty()) {
                c = copy[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)].toColor();
            } else {
                c = src->sample(uv);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c.toColor32();
        }
}

void fillRect(RenderTexture& target, Rect rect, Color color) {
    const std::span<Color32> out = target.colorBuffer();
    // The span is half-open and already clipped to the target, so the loops can index rows without
    // further checks.
    const detail::PixelSpan span = detail::pixelSpan(rect, target.width(), target.height());
    if (out.empty() || span.empty()) return;
    for (int y = span.y0; y < span.y1; ++y) {
        Color32* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(target.width());
        for (int x = span.x0; x < span.x1; ++x) detail::blendOver(row[x], color, 1.0f);
    }
}

void drawTexture(RenderTexture& target, Rect rect, const Texture& texture, Color tint) {
    const std::span<Color32> out = target.colorBuffer();
    const detail::PixelSpan span = detail::pixelSpan(rect, target.width(), target.height());
    if (out.empty() || span.empty()) return;
    // Drawing a target into itself samples a copy of what it held.
    const Texture* source = &texture;
    // Declared outside the branch so that the copy outlives it: source may point into it until the
    // last row is drawn. The optional stays empty, and no texture is built, in the usual case.
    std::optional<Texture2D> copy;
    if (source == &target) {
        copy.emplace(target.width(), target.height());
        copy->setPixels32(out);
        copy->apply();
        source = &*copy;
    }
    for (int y = span.y0; y < span.y1; ++y) {
        Color32* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(target.width());
        // Measured from the unclipped rectangle, so a part outside the target is cropped, not
        // squeezed in. With rect.y = -10 and height 20, row 0 samples v = 10.5 / 20 = 0.525.
        const float v = (static_cast<float>(y) + 0.5f - rect.y) / rect.height;
        for (int x = span.x0; x < span.x1; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - rect.x) / rect.width;
            // The tint is applied before blending, so its alpha takes part in the blend.
            detail::blendOver(row[x], source->sample({u, v}) * tint, 1.0f);
        }
    }
}

}  // namespace Graphics

namespace GraphicsSettings {
Ref<RenderPipelineAsset> currentRenderPipeline() { return {}; }
Ref<RenderPipelineAsset> defaultRenderPipeline() { return {}; }
}  // namespace GraphicsSettings

}  // namespace engine
