/*
 * Converts points between world, viewport and screen space and draws the scene into the camera's
 * target texture. The pixel size feeds aspect(), which shapes both the projection matrix and the
 * point conversions, so picking and drawing share one view. The screen methods only divide or
 * multiply by the pixel size around their viewport counterparts. render() prepares the target,
 * clears its own part of it, then hands sub-meshes to the rasterizer with one world-to-clip matrix
 * for the whole pass.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/mesh/mesh.h"
#include "engine/render/detail/rasterizer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace engine {

int Camera::pixelWidth() const {
    const RenderTexture* target = targetTexture.get();
    // A valid target texture wins, then a positive size from setTargetSize, then the screen, and 1
    // when no runtime exists. The viewport's share is cut to whole pixels: 1920 with rect.width
    // 0.5 gives 960. The minimum of 1 keeps aspect() from dividing by zero.
    const int w = target && target->isValidSize() ? target->width()
                  : targetWidth_ > 0          ? targetWidth_
                                              : (Runtime::exists() ? Screen::width() : 1);
    return std::max(1, static_cast<int>(static_cast<float>(w) * rect.width));
}
int Camera::pixelHeight() const {
    const RenderTexture* target = targetTexture.get();
    const int h = target && target->isValidSize() ? target->height()
                  : targetHeight_ > 0          ? targetHeight_
                                               : (Runtime::exists() ? Screen::height() : 1);
    return std::max(1, static_cast<int>(static_cast<float>(h) * rect.height));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The pose is built with unit scale, so scaling the camera's object does not stretch the view.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Camera space looks along +Z; the projection below expects -Z, so flip z first.
    const Matrix4x4 flip = Matrix4x4::scale({1, 1, -1});
    if (orthographic) {
        // Size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane) * flip;
    }
    return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane) * flip;
}

Ray Camera::viewportPointToRay(Vector3 vp) const {
    const Transform& t = transform();
    const float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    const Quaternion r = t.rotation();
    if (orthographic) {
        // Parallel rays: the point slides the origin over the near plane while the direction stays
        // forward.
        const Vector3 origin = t.position() + r * Vector3(x * orthographicSize * aspect(), y * orthographicSize, nearClipPlane);
        return Ray(origin, r * Vector3::forward());
    }
    const float tanHalf = std::tan(fieldOfView * mathf::Deg2Rad * 0.5f);
    // The offset is taken at depth 1, so multiplying by nearClipPlane puts the origin on the near
    // plane. At 60 degrees the top edge has y = tan 30° ≈ 0.577, or 0.173 at near 0.3.
    const Vector3 local(x * tanHalf * aspect(), y * tanHalf, 1.0f);
    return Ray(t.position() + r * (local * nearClipPlane), r * local);
}

Ray Camera::screenPointToRay(Vector3 sp) const {
    return viewportPointToRay({sp.x / static_cast<float>(pixelWidth()), sp.y / static_cast<float>(pixelHeight()), 0});
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::inverse(t.rotation()) * (world - t.position());
    if (orthographic) {
        return {local.x / (orthographicSize * aspect()) * 0.5f + 0.5f, local.y / orthographicSize * 0.5f + 0.5f, local.z};
    }
    const float tanHalf = std::tan(fieldOfView * mathf::Deg2Rad * 0.5f);
    // In the camera's own plane there is no depth to divide by, so the view's centre with z 0 is
    // returned. A negative z means a point behind the camera, whose x and y come out mirrored, so
    // check z before using them.
    if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, 0.0f};
    return {local.x / (local.z * tanHalf * aspect()) * 0.5f + 0.5f, local.y / (local.z * tanHalf) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 vp) const {
    const Transform& t = transform();
    const float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    if (orthographic)
        return t.position() + t.rotation() * Vector3(x * orthographicSize * aspect(), y * orthographicSize, vp.z);
    const float tanHalf = std::tan(fieldOfView * mathf::Deg2Rad * 0.5f);
    // Undoes the division by depth in worldToViewportPoint: the same viewport offset lies twice as
    // far from the axis at z 2 as at z 1.
    return t.position() + t.rotation() * Vector3(x * tanHalf * aspect() * vp.z, y * tanHalf * vp.z, vp.z);
}

Vector3 Camera::screenToWorldPoint(Vector3 sp) const {
    return viewportToWorldPoint({sp.x / static_cast<float>(pixelWidth()), sp.y / static_cast<float>(pixelHeight()), sp.z});
}

void Camera::render() {
    RenderTexture* target = targetTexture.get();
    if (!target) {
        Log::warning("Camera '" + gameObject().name() + "' has no target texture to render into");
        return;
    }
    if (!target->create()) return;
    const float tw = static_cast<float>(target->width()), th = static_cast<float>(target->height());
    detail::Viewport vp;
    vp.x = std::clamp(static_cast<int>(std::lround(rect.x * tw)), 0, target->width());
    vp.y = std::clamp(static_cast<int>(std::lround(rect.y * th)), 0, target->height());
    // Limited to what is left beyond x, so the fills below stay inside the buffers: on a 100-pixel
    // target, rect.x 0.75 with width 0.5 gives x 75 and width 25.
    vp.width = std::clamp(static_cast<int>(std::lround(rect.width * tw)), 0, target->width() - vp.x);
    vp.height = std::clamp(static_cast<int>(std::lround(rect.height * th)), 0, target->height() - vp.y);
    if (vp.width == 0 || vp.height == 0) return;

    const std::span<Color32> color = target->colorBuffer();
    const std::span<uint32_t> depthBuffer = target->depthBuffer();
    const Color32 background = backgroundColor.toColor32();
    // Only the viewport's pixels are cleared, so cameras with separate rects can share one target.
    for (int y = vp.y; y < vp.y + vp.height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(target->width());
        std::fill(color.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(vp.x)),
                  color.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(vp.x + vp.width)), background);
        if (!depthBuffer.empty())
            std::fill(depthBuffer.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(vp.x)),
                      depthBuffer.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(vp.x + vp.width)),
                      RenderTexture::FarDepth);
    }

    const Matrix4x4 worldToClip = projectionMatrix() * worldToCameraMatrix();
    for (const Ref<Renderer>& r : findObjectsOfType<Renderer>()) {
        Renderer* renderer = r.get();
        if (!renderer || !renderer->enabled()) continue;
        Matrix4x4 objectToWorld;
        const Mesh* mesh = renderer->meshForDrawing(objectToWorld);
        if (!mesh || mesh->subMeshCount() == 0) continue;
        const std::vector<Ref<Material>>& materials = renderer->sharedMaterials();
        // Materials pair with sub-meshes by index. A null material skips its slot without shifting
        // the others, and sub-meshes beyond the last material are not drawn.
        for (size_t i = 0; i < materials.size(); ++i) {
            const Material* material = materials[i].get();
            if (!material) continue;
            // Extra materials draw the last sub-mesh again.
            const int subMesh = std::min(static_cast<int>(i), mesh->subMeshCount() - 1);
            detail::drawSubMesh(*target, vp, *mesh, subMesh, *material, objectToWorld, worldToClip);
        }
    }
}

Ref<Camera> Camera::main() {
    // Scripts ask every frame: a visit of the scene's cameras, with no list built.
    Ref<Camera> found;
    detail::forEachComponentOfType<Camera>(false, [&](Camera& c) {
        // Returning true continues the visit; false ends it at the first match.
        if (!c.enabled() || !c.gameObject().compareTag("MainCamera")) return true;
        found.reset(&c);
        return false;
    });
    return found;
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (const Ref<Camera>& c : findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    return out;
}

}  // namespace engine
