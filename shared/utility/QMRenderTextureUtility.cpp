/*
 * Turns what a camera sees into a texture, either with the caller's camera as it stands or with a
 * temporary copy aimed at a box. The automatic path hides rendered objects, aims the copy, hands
 * it to the plain capture, destroys it and reactivates what it hid. The list filled by Traverse is
 * the only record of what was hidden, so the restoring loop has to be reached whether or not a
 * picture was made.
 */
#include "shared/utility/QMRenderTextureUtility.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"

namespace Quillmarsh::Shared::Utility {

using engine::GameObject;
using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

Ref<Texture2D> QMRenderTextureUtility::CaptureToTexture(engine::Camera& captureCamera, int32_t resolution) {
    return CaptureToTextureInternal(captureCamera, resolution);
}

Ref<Texture2D> QMRenderTextureUtility::CaptureToTextureInternal(engine::Camera& captureCamera, int32_t resolution) {
    const Ref<RenderTexture> target = RenderTexture::getTemporary(resolution, resolution, 24);
    if (!target) return {};  // the size was refused, with an error
    Texture2D& texture = Texture2D::make(target->width(), target->height(), engine::TextureFormat::RGBA32, false);
    // The camera draws into its target texture, while the pixels are read back from the active
    // render target, so the same target is set in both places before readPixels.
    captureCamera.targetTexture = target;
    captureCamera.render();
    RenderTexture::setActive(target);
    texture.readPixels(engine::Rect{0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())}, 0,
                       0);
    texture.apply();
    // Both references are cleared before the release, so neither the camera nor the active slot
    // still points at a released target.
    captureCamera.targetTexture = nullptr;
    RenderTexture::setActive(nullptr);
    RenderTexture::releaseTemporary(target);
    return Ref<Texture2D>(&texture);
}

Ref<Texture2D> QMRenderTextureUtility::CaptureToTextureAutomatic(const Ref<GameObject>& captureCameraObj,
                                                                 int32_t resolution, engine::Bounds bounds,
                                                                 QMEnums::AxisEnum direction) {
    return CaptureToTextureAutomaticInternal(captureCameraObj, resolution, bounds, direction);
}

Ref<Texture2D> QMRenderTextureUtility::CaptureToTextureAutomaticInternal(const Ref<GameObject>& captureCameraObj,
                                                                         int32_t resolution, engine::Bounds bounds,
                                                                         QMEnums::AxisEnum direction) {
    // Hiding runs before the copy is made, so the copy is not among the objects walked here.
    std::vector<Ref<GameObject>> disabledObjects;
    for (const Ref<GameObject>& root : engine::SceneManager::activeScene().rootObjects())
        if (root) Traverse(root->transform(), disabledObjects);

    Ref<Texture2D> texture;
    const Ref<GameObject> copy = engine::instantiate(captureCameraObj);
    if (copy) {
        copy->setName("BLX Render Texture Camera");
        if (Ref<engine::Camera> camera = copy->getComponent<engine::Camera>()) {
            const engine::Vector3 d = QMEnums::GetAxis(direction);
            const engine::Vector3 size = bounds.extents * 2.0f;
            // The largest side sets the distance: extents (1, 2, 3) give a size of (2, 4, 6) and s
            // = 6, so with d = (0, 0, 1) the camera stands 6 units from the centre on its negative
            // z side.
            const float s = std::max({size.x, size.y, size.z});
            camera->transform().setPosition(bounds.center - d * s);
            camera->transform().lookAt(bounds.center, engine::Vector3::up());
            texture = CaptureToTexture(*camera, resolution);
        } else {
            engine::Log::error("Render-texture capture: '" + captureCameraObj->name() + "' carries no camera");
        }
        if (engine::Application::isPlaying())
            engine::destroy(copy);
        else
            engine::destroyImmediate(copy.get());
    }

    for (const Ref<GameObject>& o : disabledObjects)
        if (o) o->setActive(true);
    return texture;
}

void QMRenderTextureUtility::Traverse(engine::Transform& curr, std::vector<Ref<GameObject>>& disabledObjects) {
    GameObject& object = curr.gameObject();
    // Returning here skips the children too. Objects that are already inactive are not recorded,
    // since the restoring loop would otherwise switch on something that was off before the
    // capture.
    if (object.hideFlags == engine::HideFlags::HideInHierarchy || !object.activeInHierarchy()) return;
    if (object.getComponent<engine::MeshRenderer>() || object.getComponent<engine::SkinnedMeshRenderer>()) {
        object.setActive(false);
        disabledObjects.emplace_back(&object);
    }
    // The walk goes on below an object just hidden, but its children are now inactive in the
    // hierarchy and return at once. Only the topmost one is therefore recorded, and reactivating
    // it brings its branch back.
    const std::vector<engine::Transform*> children = curr.children();
    for (engine::Transform* child : children) Traverse(*child, disabledObjects);
}

}  // namespace Quillmarsh::Shared::Utility
