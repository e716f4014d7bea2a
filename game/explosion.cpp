/*
 * Replaces the bomb with a timed blast on impact; detonated_ is set before anything is created, so
 * a further contact finds the work already claimed.
 */
#include "game/explosion.h"

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/instantiate.h"

using namespace engine;

namespace {
constexpr float kBlastLife = 2.0f;
}

void explosion::onTriggerEnter(Collider& other) {
    if (detonated_ || !(other.compareTag("Ground") || other.compareTag("Enemy"))) return;
    detonated_ = true;
    const Ref<GameObject> blast = instantiate(Explo, transform().position(), Quaternion::identity());
    destroy(blast, kBlastLife);
    destroy(gameObject());
}
