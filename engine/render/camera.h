#pragma once
// Cameras: a view of the scene from an object's pose. The camera looks along its object's forward
// (+Z), with +X right and +Y up on screen. Screen points are in pixels from the bottom-left corner;
// viewport points run from (0, 0) to (1, 1).
//
// Rendering happens on request only (render()): the engine runs headless, so nothing draws to the
// screen each frame. A camera renders into its target texture: it clears its viewport to the
// background colour and the far depth, then draws every enabled renderer on an active object in
// creation order, opaque, depth tested, with back faces culled.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0, 0, 1, 1};  // normalised viewport on the target
    float depth = 0.0f;     // cameras render in ascending depth
    // What render() draws into; its size is the camera's pixel size while set.
    Ref<RenderTexture> targetTexture;
    ENGINE_FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, backgroundColor, rect, depth,
                  targetTexture)

    // Renders the scene once into targetTexture. Without a target texture a warning is logged and
    // nothing is drawn.
    void render();

    // Size of what the camera renders into: the screen, unless a target overrides it.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Set by whoever renders into a texture; 0 means the screen.
    void setTargetSize(int width, int height) { targetWidth_ = width, targetHeight_ = height; }

    // World to camera space (camera space: +Z forward, as the world).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space, z in [-1, 1] from the near to the far plane.
    Matrix4x4 projectionMatrix() const;

    // A ray from the near plane through a screen point (pixels; z is ignored).
    Ray screenPointToRay(Vector3 screenPoint) const;
    Ray viewportPointToRay(Vector3 viewportPoint) const;
    // x, y in pixels; z is the distance in front of the camera along its forward.
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screenPoint) const;
    Vector3 viewportToWorldPoint(Vector3 viewportPoint) const;

    // The first enabled camera whose object is tagged "MainCamera"; null when there is none.
    static Ref<Camera> main();
    static std::vector<Ref<Camera>> allCameras();

private:
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
