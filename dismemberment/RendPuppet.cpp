/*
 * Every public call wraps its arguments in a lambda and hands it to Forward, which checks the
 * bone, runs the lambda and then hides the piece. Output arguments are emptied beforehand, because
 * Forward may return without running the lambda. The way back from hiding is an event: start
 * subscribes to the Rendvane behind the bone, and onDestroy removes that handler with the
 * component and id that start kept.
 */
#include "dismemberment/RendPuppet.h"

#include "dismemberment/RendBone.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Parts = std::vector<Ref<GameObject>>;

ENGINE_DEFINE_FIELDS(RendPuppet, setInactive, rendBone)

void RendPuppet::start() {
    // Without setInactive, Forward does not hide the piece, so no handler is needed. The flag is
    // read here once: turning it on after start hides the piece with no handler to show it again.
    if (!setInactive || !rendBone || !rendBone->rendvane) return;
    // Kept apart from rendBone, so onDestroy unsubscribes from this same component even if
    // rendBone has been changed since.
    subscribedTo_ = rendBone->rendvane;
    const Ref<GameObject> self(&gameObject());
    // The handler captures a Ref to the GameObject instead of `this` and tests it at each reset,
    // so a destroyed piece is left alone.
    subscription_ = subscribedTo_->OnCharacterReset.subscribe([self] {
        if (self) self->setActive(true);
    });
}

void RendPuppet::onDestroy() {
    if (subscribedTo_) subscribedTo_->OnCharacterReset.unsubscribe(subscription_);
    subscribedTo_.reset();
}

template <class Call>
void RendPuppet::Forward(Call&& call) {
    RendBone* bone = rendBone.get();
    if (!bone) return;
    call(*bone);
    // Hiding depends only on the flag and on having a bone, not on whether the bone really cut
    // anything.
    if (setInactive) gameObject().setActive(false);
}

void RendPuppet::ExecuteCut(Vector3 position) {
    Forward([&](RendBone& b) { b.ExecuteCut(position); });
}
void RendPuppet::ExecuteCut(Vector3 position, Vector3 force) {
    Forward([&](RendBone& b) { b.ExecuteCut(position, force); });
}
void RendPuppet::ExecuteCut(Vector3 position, Ref<GameObject>& detachedObject) {
    // Without a bone the lambda never runs, so this reset keeps the caller from reading an object
    // left by an earlier call.
    detachedObject.reset();
    Forward([&](RendBone& b) { b.ExecuteCut(position, detachedObject); });
}
void RendPuppet::ExecuteCut(Vector3 position, Vector3 force, Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    Forward([&](RendBone& b) { b.ExecuteCut(position, force, detachedObject); });
}
void RendPuppet::ExecuteCut(const std::string& boneName, Vector3 position) {
    Forward([&](RendBone& b) { b.ExecuteCut(boneName, position); });
}
void RendPuppet::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force) {
    Forward([&](RendBone& b) { b.ExecuteCut(boneName, position, force); });
}
void RendPuppet::ExecuteCut(const std::string& boneName, Vector3 position, Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    Forward([&](RendBone& b) { b.ExecuteCut(boneName, position, detachedObject); });
}
void RendPuppet::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force,
                            Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    Forward([&](RendBone& b) { b.ExecuteCut(boneName, position, force, detachedObject); });
}
void RendPuppet::SpawnCutParticles(Vector3 position, Vector3 direction) {
    Forward([&](RendBone& b) { b.SpawnCutParticles(position, direction); });
}
void RendPuppet::ExecuteExplosion() {
    Forward([&](RendBone& b) { b.ExecuteExplosion(); });
}
void RendPuppet::ExecuteExplosion(float radialForce) {
    Forward([&](RendBone& b) { b.ExecuteExplosion(radialForce); });
}
void RendPuppet::ExecuteExplosion(Vector3 position, float force) {
    Forward([&](RendBone& b) { b.ExecuteExplosion(position, force); });
}
void RendPuppet::ExecuteExplosion(Parts& explosionParts) {
    // Same rule for lists: one that arrives with 3 old parts comes back empty when there is no
    // bone.
    explosionParts.clear();
    Forward([&](RendBone& b) { b.ExecuteExplosion(explosionParts); });
}
void RendPuppet::ExecuteExplosion(float radialForce, Parts& explosionParts) {
    explosionParts.clear();
    Forward([&](RendBone& b) { b.ExecuteExplosion(radialForce, explosionParts); });
}
void RendPuppet::ExecuteExplosion(Vector3 position, float force, Parts& explosionParts) {
    explosionParts.clear();
    Forward([&](RendBone& b) { b.ExecuteExplosion(position, force, explosionParts); });
}
void RendPuppet::ExecuteRagdollCut(Vector3 position, float force) {
    Forward([&](RendBone& b) { b.ExecuteRagdollCut(position, force); });
}
void RendPuppet::ExecuteRagdollCut(Vector3 position, Vector3 force) {
    Forward([&](RendBone& b) { b.ExecuteRagdollCut(position, force); });
}

}  // namespace Quillmarsh::Rendvane
