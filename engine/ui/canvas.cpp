#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor(int width, int height) const {
    const Vector2 r = referenceResolution;
    if (!(r.x > 0) || !(r.y > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) return 1.0f;
    return std::min(static_cast<float>(width) / r.x, static_cast<float>(height) / r.y);
}

// The user-interface system paints canvases; it exists once a canvas does.
void Canvas::engineAwake() { Runtime::current().system<UiSystem>(); }

}  // namespace engine
