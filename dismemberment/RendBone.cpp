/*
 * Passes hits on one bone to whatever owns that bone when the call arrives. The forms without a
 * bone name fill in the object's name and go on to the named forms; those ask Target() for the
 * owner and hand their arguments over unchanged. Owners are looked up afresh on each call through
 * LiveTarget, so no pointer is kept between calls. Particles and the ragdoll cut go to the
 * character instead of a cut-off part.
 */
#include "dismemberment/RendBone.h"

#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/detail/LiveTarget.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Parts = std::vector<Ref<GameObject>>;

// multiCut and _rendMultiCut are left out of this list; the cut module sets them at run time on
// the bones of a ragdoll copy.
ENGINE_DEFINE_FIELDS(RendBone, rendvane, _collider, _rigidbody, _joint, onDeath, boneTag)

IRendObjectParent* RendBone::Target() const {
    // There is no fallback to rendvane here: with multiCut set and the root gone the result is
    // null, so a hit on a dead part can't cut the character it came from.
    if (multiCut) return detail::LiveTarget(_rendMultiCut);
    return detail::LiveTarget(rendvane);
}

Rendvane* RendBone::Character() const {
    if (!multiCut) return detail::LiveTarget(rendvane);
    // Two lifetimes are checked in turn, since the part root can outlive its character and the
    // other way round.
    RendMultiCut* root = detail::LiveTarget(_rendMultiCut);
    return root ? detail::LiveTarget(root->_rendvane) : nullptr;
}

void RendBone::ExecuteCut(Vector3 position) { ExecuteCut(name(), position); }
void RendBone::ExecuteCut(Vector3 position, Vector3 force) { ExecuteCut(name(), position, force); }
void RendBone::ExecuteCut(Vector3 position, Ref<GameObject>& detachedObject) {
    ExecuteCut(name(), position, detachedObject);
}
void RendBone::ExecuteCut(Vector3 position, Vector3 force, Ref<GameObject>& detachedObject) {
    ExecuteCut(name(), position, force, detachedObject);
}

void RendBone::ExecuteCut(const std::string& boneName, Vector3 position) {
    if (IRendObjectParent* t = Target()) t->ExecuteCut(boneName, position);
}
void RendBone::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force) {
    if (IRendObjectParent* t = Target()) t->ExecuteCut(boneName, position, force);
}
void RendBone::ExecuteCut(const std::string& boneName, Vector3 position, Ref<GameObject>& detachedObject) {
    // Emptied before the lookup, so a caller reusing a reference doesn't mistake an earlier part
    // for this cut's result when there is no target.
    detachedObject.reset();
    if (IRendObjectParent* t = Target()) t->ExecuteCut(boneName, position, detachedObject);
}
void RendBone::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force,
                          Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    if (IRendObjectParent* t = Target()) t->ExecuteCut(boneName, position, force, detachedObject);
}

void RendBone::SpawnCutParticles(Vector3 position, Vector3 direction) {
    if (Rendvane* c = Character()) c->SpawnCutParticles(position, direction);
}

void RendBone::ExecuteExplosion() {
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion();
}
void RendBone::ExecuteExplosion(float radialForce) {
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion(radialForce);
}
void RendBone::ExecuteExplosion(Vector3 position, float force) {
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion(position, force);
}
void RendBone::ExecuteExplosion(Parts& explosionParts) {
    // Earlier contents are dropped even when no target is found; an empty list then means no
    // parts.
    explosionParts.clear();
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion(explosionParts);
}
void RendBone::ExecuteExplosion(float radialForce, Parts& explosionParts) {
    explosionParts.clear();
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion(radialForce, explosionParts);
}
void RendBone::ExecuteExplosion(Vector3 position, float force, Parts& explosionParts) {
    explosionParts.clear();
    if (IRendObjectParent* t = Target()) t->ExecuteExplosion(position, force, explosionParts);
}

void RendBone::ExecuteRagdollCut(Vector3 position, float force) {
    // Without a body the centre equals the hit point, the difference is zero and so is the push,
    // yet the ragdoll and the cut still run. With the centre at (0,2,0), a hit at (0,0,0) and
    // force 5, the push is (0,5,0).
    const Vector3 centre = _rigidbody ? _rigidbody->worldCenterOfMass() : position;
    ExecuteRagdollCut(position, (centre - position).normalized() * force);
}

void RendBone::ExecuteRagdollCut(Vector3 position, Vector3 force) {
    Rendvane* character = detail::LiveTarget(rendvane);
    if (!character) return;
    character->ExecuteRagdoll(force, name());
    // The ragdoll's events may have ended the character.
    if ((character = detail::LiveTarget(rendvane))) character->ExecuteCut(name(), position, force);
}

}  // namespace Quillmarsh::Rendvane
