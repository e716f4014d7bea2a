#pragma once
// What the screen shows over the cameras' picture: the user interface paints itself here. A capture
// of the screen (captureCamera) runs every painter over the camera's picture, in ascending order (in
// the order added for equal orders); a camera rendering into a texture of its own draws the scene
// only, as a render texture never shows the screen's interface.

#include <functional>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/runtime/runtime.h"

namespace engine {

class ScreenOverlays : public System {
public:
    // Paints into the whole target; sizes scale from the screen to the target's size.
    using Painter = std::function<void(RenderTexture& target)>;

    // Painters stay for the run.
    void add(int order, Painter painter);
    void paint(RenderTexture& target) const;

private:
    struct Entry {
        int order;
        Painter painter;
    };
    std::vector<Entry> painters_;
};

}  // namespace engine
