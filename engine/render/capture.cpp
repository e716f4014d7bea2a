/*
 * Takes a picture by lending the camera a temporary target, rendering, painting any overlays on
 * top and copying the pixels into a texture.
 */
#include "engine/render/capture.h"

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/screen_overlays.h"

namespace engine {

Ref<Texture2D> captureCamera(Camera& camera, int width, int height) {
    const Ref<RenderTexture> target = RenderTexture::getTemporary(width, height, 24);
    if (!target) return {};
    const Ref<RenderTexture> previousTarget = camera.targetTexture;
    const Ref<RenderTexture> previousActive = RenderTexture::active();
    camera.targetTexture = target;
    camera.render();
    camera.targetTexture = previousTarget;
    if (const ScreenOverlays* overlays = Runtime::current().findSystem<ScreenOverlays>()) overlays->paint(*target);
    Texture2D& image = Texture2D::make(width, height);
    image.setName("Capture of " + camera.gameObject().name());
    // readPixels reads from the active target, so the temporary one must be active until the copy
    // is done.
    RenderTexture::setActive(target);
    image.readPixels(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    image.apply();
    // Restored before the release, so the temporary target is no longer active when it is given
    // back.
    RenderTexture::setActive(previousActive);
    RenderTexture::releaseTemporary(target);
    return image;
}

bool captureCameraToPng(Camera& camera, int width, int height, const std::string& path) {
    const Ref<Texture2D> image = captureCamera(camera, width, height);
    if (!image) return false;
    const bool ok = writePng(*image, path);
    // The image is an asset that the caller never sees, so it is released here whether or not the
    // write succeeded.
    AssetStore::release(*image.get());
    return ok;
}

}  // namespace engine
