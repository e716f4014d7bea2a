#pragma once
// Rendering a camera's view into a square readable texture, and photographing a box from one of the
// six axis directions with a temporary camera while the scene's rendered objects are hidden.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility {

class QMRenderTextureUtility {
public:
    QMRenderTextureUtility() = delete;

    // Renders the camera once into a resolution x resolution target with a 24-bit depth buffer and
    // returns the pixels as a new readable 8-bit RGBA texture (an asset the caller owns). Afterwards
    // the camera has no target texture, no render target is active and the target is released. Null,
    // with an error, for a resolution outside 1..16384.
    static engine::Ref<engine::Texture2D> CaptureToTexture(engine::Camera& captureCamera, int32_t resolution);

    // Photographs `bounds` looking along `direction` with a copy of captureCameraObj (a template that
    // carries a camera) named "BLX Render Texture Camera", placed at the box centre minus the
    // direction times the box's largest size and turned to the centre (world up). For the capture
    // every active object of the active scene that carries a mesh or skinned mesh renderer is
    // deactivated, except objects (with their children) whose hide flags are exactly
    // HideInHierarchy; they are active again, in the order they were hidden, when the call returns.
    // The copy is destroyed at the end of the frame while the game plays, at once otherwise. Null,
    // with an error, when the template carries no camera.
    static engine::Ref<engine::Texture2D> CaptureToTextureAutomatic(
        const engine::Ref<engine::GameObject>& captureCameraObj, int32_t resolution, engine::Bounds bounds,
        QMEnums::AxisEnum direction);

private:
    static engine::Ref<engine::Texture2D> CaptureToTextureInternal(engine::Camera& captureCamera, int32_t resolution);
    static engine::Ref<engine::Texture2D> CaptureToTextureAutomaticInternal(
        const engine::Ref<engine::GameObject>& captureCameraObj, int32_t resolution, engine::Bounds bounds,
        QMEnums::AxisEnum direction);
    // Hides the topmost rendered objects under `curr` and records them.
    static void Traverse(engine::Transform& curr, std::vector<engine::Ref<engine::GameObject>>& disabledObjects);
};

}  // namespace Quillmarsh::Shared::Utility
