#pragma once
// Engine-internal: drawing the active canvases into a captured picture (see canvas.h).

namespace engine {
class RenderTexture;
}

namespace engine::detail {

void paintCanvases(RenderTexture& target);

}  // namespace engine::detail
