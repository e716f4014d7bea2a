/*
 * Passes hits on one chunk object to the root of the cut-off part it belongs to. The forms without
 * a bone name add the stored _boneName and go on to the named forms, which look up the live root
 * and hand the arguments over unchanged. Unlike a bone, a chunk has a single route: it has no
 * character reference of its own, and reaches the character through the root for particles.
 * Results handed back by reference are emptied before the root is looked up.
 */
#include "dismemberment/RendMesh.h"

#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/detail/LiveTarget.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Parts = std::vector<Ref<GameObject>>;

// The name comes from the _boneName field, not from the object's own name as in RendBone, so the
// field has to be set before a position-only cut can reach the right bone.
void RendMesh::ExecuteCut(Vector3 position) { ExecuteCut(_boneName, position); }
void RendMesh::ExecuteCut(Vector3 position, Vector3 force) { ExecuteCut(_boneName, position, force); }
void RendMesh::ExecuteCut(Vector3 position, Ref<GameObject>& detachedObject) {
    ExecuteCut(_boneName, position, detachedObject);
}
void RendMesh::ExecuteCut(Vector3 position, Vector3 force, Ref<GameObject>& detachedObject) {
    ExecuteCut(_boneName, position, force, detachedObject);
}

void RendMesh::ExecuteCut(const std::string& boneName, Vector3 position) {
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteCut(boneName, position);
}
void RendMesh::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force) {
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteCut(boneName, position, force);
}
void RendMesh::ExecuteCut(const std::string& boneName, Vector3 position, Ref<GameObject>& detachedObject) {
    // Cleared first, so the caller gets an empty reference instead of a stale one when the root is
    // gone.
    detachedObject.reset();
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteCut(boneName, position, detachedObject);
}
void RendMesh::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force,
                          Ref<GameObject>& detachedObject) {
    detachedObject.reset();
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut))
        root->ExecuteCut(boneName, position, force, detachedObject);
}

void RendMesh::SpawnCutParticles(Vector3 position, Vector3 direction) {
    // Either link may be dead: a missing root or a missing character both end in null, and no
    // particles are spawned.
    RendMultiCut* root = detail::LiveTarget(_rendMultiCut);
    if (Rendvane* character = root ? detail::LiveTarget(root->_rendvane) : nullptr)
        character->SpawnCutParticles(position, direction);
}

void RendMesh::ExecuteExplosion() {
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteExplosion();
}
void RendMesh::ExecuteExplosion(float radialForce) {
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteExplosion(radialForce);
}
void RendMesh::ExecuteExplosion(Vector3 position, float force) {
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteExplosion(position, force);
}
void RendMesh::ExecuteExplosion(Parts& explosionParts) {
    // The list is emptied before the lookup, so parts from an earlier explosion can't be taken for
    // new ones.
    explosionParts.clear();
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteExplosion(explosionParts);
}
void RendMesh::ExecuteExplosion(float radialForce, Parts& explosionParts) {
    explosionParts.clear();
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut)) root->ExecuteExplosion(radialForce, explosionParts);
}
void RendMesh::ExecuteExplosion(Vector3 position, float force, Parts& explosionParts) {
    explosionParts.clear();
    if (RendMultiCut* root = detail::LiveTarget(_rendMultiCut))
        root->ExecuteExplosion(position, force, explosionParts);
}

}  // namespace Quillmarsh::Rendvane
