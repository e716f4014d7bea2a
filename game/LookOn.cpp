/*
 * Gathers the markers once and then re-aims the camera each frame at whichever is nearest at that
 * moment, so the aim can switch as objects move.
 */
#include "game/LookOn.h"

#include "engine/render/virtual_camera.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(LookOn, Enemy, lookCamera)

void LookOn::start() {
    Enemy = GameObject::findGameObjectsWithTag("Target");
    lookCamera = getComponent<LookAtCamera>();
}

void LookOn::update() {
    const Ref<Transform> nearest = NeasrstEnemy();
    if (nearest && lookCamera) lookCamera->lookAt = nearest;
}

Ref<Transform> LookOn::NeasrstEnemy() const {
    const Vector3 here = transform().position();
    Ref<Transform> nearest;
    float best = 0;
    for (const Ref<GameObject>& marker : Enemy) {
        if (!marker) continue;
        const float d = Vector3::distance(marker->transform().position(), here);
        // best means nothing until a marker has been taken, so the null test comes first. The
        // strict comparison keeps the earlier of equals: distances 7, 4, 4 pick the second marker.
        if (!nearest || d < best) {
            nearest = Ref<Transform>(&marker->transform());
            best = d;
        }
    }
    return nearest;
}
