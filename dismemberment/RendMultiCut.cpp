/*
 * Splits a severed limb further or blows it into loose pieces, working on childrenDict, the table
 * of chunks grouped by bone. A cut divides the table into two lists, moves the shorter one under a
 * new root and rebuilds this root's table from the longer one. An explosion unparents the pieces,
 * gives them forces and destroys the root. Both first turn a ragdoll part into chunk objects,
 * because splitting and pushing need one object per chunk. Results reach the character's
 * sub-modules through a pooled record, which has to be released on each way out.
 */
#include "dismemberment/RendMultiCut.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene.h"
#include "engine/math/vecmath.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "shared/utility/QMMeshUtility.h"
#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Objects = std::vector<Ref<GameObject>>;
using Entries = std::vector<MultiCutChildClass>;

namespace {

// A linear search by exact name, giving end() when the name is absent. The table is a vector, so
// an insert or erase makes earlier iterators unusable.
RendMultiCut::ChildTable::iterator findKey(RendMultiCut::ChildTable& table, const std::string& name) {
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == name; });
}

Entries allEntries(const RendMultiCut::ChildTable& table) {
    Entries out;
    for (const auto& [name, list] : table) out.insert(out.end(), list.begin(), list.end());
    return out;
}

const engine::Mesh* chunkMesh(const MultiCutChildClass& entry) {
    return entry.chunkClass ? entry.chunkClass->mesh.get() : nullptr;
}

// The centre of the chunk mesh's bounds, through the entry object's transform as a point.
Vector3 worldCentre(const MultiCutChildClass& entry) {
    // Without a mesh the zero centre maps to the object's own position; without an object the
    // local centre is returned untransformed.
    const engine::Mesh* mesh = chunkMesh(entry);
    const Vector3 centre = mesh ? mesh->bounds().center : Vector3::zero();
    return entry.childObject ? entry.childObject->transform().transformPoint(centre) : centre;
}

// The centre turned by the entry object's rotation only.
Vector3 centreDirection(const MultiCutChildClass& entry) {
    const engine::Mesh* mesh = chunkMesh(entry);
    const Vector3 centre = mesh ? mesh->bounds().center : Vector3::zero();
    return entry.childObject ? entry.childObject->transform().rotation() * centre : centre;
}

// The index of the entry nearest to `position` among those `take` accepts (the first of equals), or -1.
template <class Take>
int nearestEntry(const Entries& entries, Vector3 position, Take take) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!take(entries[i])) continue;
        const float d = (worldCentre(entries[i]) - position).sqrMagnitude();
        // Squared distances give the same order without a root: 2 and 3 compare as 4 and 9. The
        // strict comparison keeps the first of equals, and best < 0 lets the first accepted entry
        // in whatever its distance.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Chunk and object must both match, so two chunks of one bone remain different entries.
bool sameEntry(const MultiCutChildClass& a, const MultiCutChildClass& b) {
    return a.chunkClass == b.chunkClass && a.childObject.key() == b.childObject.key();
}

int32_t cutIndexOf(const MultiCutChildClass& entry) { return entry.chunkClass ? entry.chunkClass->cutIndexClassIndex : 0; }
bool ofBone(const MultiCutChildClass& entry, const std::string& name) {
    return entry.chunkClass && entry.chunkClass->boneName == name;
}

// The sub-modules share one record by reference, so a change made by one is seen by those after it
// in the list.
void runCut(Rendvane& rendvane, SubModuleClass& record) {
    for (auto& subModule : rendvane.cutModules)
        if (subModule && subModule->moduleActive) subModule->ExecuteModuleCut(record);
}

SubModuleObjectClass pieceEntry(const MultiCutChildClass& entry, float mass, BoneTag boneTag, bool recalculateNormals) {
    SubModuleObjectClass piece;
    piece.obj = entry.childObject;
    if (entry.childObject) piece.renderer = entry.childObject->getComponent<engine::Renderer>();
    if (entry.chunkClass) {
        piece.mesh = entry.chunkClass->mesh;
        piece.boundsSize = entry.chunkClass->boundsSize;
        // The piece shares the chunk's mesh, so this changes the mesh that is being rendered, not
        // a copy.
        if (recalculateNormals && piece.mesh) piece.mesh->recalculateNormals();
    }
    piece.mass = mass;
    piece.boneTag = boneTag;
    return piece;
}

}  // namespace

Rendvane* RendMultiCut::LiveRendvane() const { return _rendvane.get(); }

// ---- cuts ------------------------------------------------------------------------------------------

void RendMultiCut::ExecuteCut(const std::string& boneName, Vector3 position) {
    Ref<GameObject> detached;
    ExecuteCutInternal(boneName, position, Vector3::zero(), detached);
}
void RendMultiCut::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force) {
    Ref<GameObject> detached;
    ExecuteCutInternal(boneName, position, force, detached);
}
void RendMultiCut::ExecuteCut(const std::string& boneName, Vector3 position, Ref<GameObject>& detachedObject) {
    ExecuteCutInternal(boneName, position, Vector3::zero(), detachedObject);
}
void RendMultiCut::ExecuteCut(const std::string& boneName, Vector3 position, Vector3 force,
                              Ref<GameObject>& detachedObject) {
    ExecuteCutInternal(boneName, position, force, detachedObject);
}

void RendMultiCut::SpawnCutParticles(Vector3 position, Vector3 direction) {
    if (Rendvane* rendvane = LiveRendvane()) rendvane->SpawnCutParticles(position, direction);
}

void RendMultiCut::ExecuteCutInternal(const std::string& boneName, Vector3 position, Vector3 force,
                                      Ref<GameObject>& detachedObject) {
    // Cleared first, so a caller's old reference does not survive a cut that stops early.
    detachedObject.reset();
    Rendvane* rendvane = LiveRendvane();
    if (!rendvane || childrenDict.empty()) return;
    std::unique_ptr<SubModuleClass> record = ExecutionClassesUtility::GetPoolSubModuleClass();
    record->cutPosition = position;
    record->force = force;
    record->multiCut = true;
    Objects converted;
    // The conversion has to come before the table is copied below, because it replaces childObject
    // inside childrenDict. It also stays in force when the cut stops later, and the new status
    // keeps the next cut from baking again.
    if (status == MultiCutStatus::Ragdoll) {
        converted = CreateChildObjects();
        status = MultiCutStatus::Mesh;
        record->multiCut = false;
    }
    record->centerMesh = bakedMesh;
    // Early exits after this point go through stop(), which hands the record back to the pool.
    auto stop = [&] { ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record)); };

    // The split works on a copy of the table, committed only when the cut goes through.
    ChildTable table = childrenDict;
    auto own = findKey(table, boneName);
    if (own == table.end() || own->second.empty()) return stop();
    // The bone's entries are moved out before the erase, which would otherwise destroy them.
    Entries cutSide = std::move(own->second);
    table.erase(own);
    // Keeps the table as it is before AddChunkChildren takes entries out; the last branch below
    // needs those child lists again.
    const ChildTable beforeChildren = table;
    // Counted before the children are appended, so it tells how many chunks belong to the bone
    // itself.
    const size_t ownCount = cutSide.size();
    const int nearestIndex = nearestEntry(cutSide, position, [](const MultiCutChildClass&) { return true; });
    // Taken as a copy, since the inserts and erases on cutSide below would leave a reference
    // dangling.
    const MultiCutChildClass nearest = cutSide[static_cast<size_t>(nearestIndex)];
    AddChunkChildren(cutSide, boneName, table);
    // Whatever AddChunkChildren left in the table lies on the other side of the cut.
    Entries rest = allEntries(table);
    if (cutSide.size() == 1) return stop();

    // An empty rest means the cut bone and its children make up the whole part, so the split has
    // to be found inside cutSide.
    if (rest.empty()) {
        if (cutSide.size() == 2) {
            rest.push_back(cutSide[1]);
            cutSide.erase(cutSide.begin() + 1);
        } else if (ownCount > 1) {
            // The bone has several chunks, so the split runs between them by cut index. With own
            // chunks 0, 1 and 2 and the nearest being 2, chunks 1 and 0 move to rest, while 2 and
            // the child bones stay. With nearest 0, that chunk alone moves.
            if (cutIndexOf(nearest) > 0) {
                // Walking backwards keeps the indexes still to be visited valid after an erase. If
                // no own chunk has a lower index, rest stays empty and nothing detaches.
                for (size_t i = cutSide.size(); i-- > 0;) {
                    const MultiCutChildClass& entry = cutSide[i];
                    if (sameEntry(entry, nearest) || !ofBone(entry, boneName) || cutIndexOf(entry) >= cutIndexOf(nearest))
                        continue;
                    rest.push_back(entry);
                    cutSide.erase(cutSide.begin() + static_cast<std::ptrdiff_t>(i));
                }
            } else {
                rest.push_back(nearest);
                std::erase_if(cutSide, [&](const MultiCutChildClass& e) { return sameEntry(e, nearest); });
            }
        } else {
            // The bone has a single chunk, so the split falls at the nearest piece of another
            // bone. For a chain A, B, C of one chunk each, cut at A with B nearest, B and C form
            // rest and A stays in cutSide.
            const int m = nearestEntry(cutSide, position, [&](const MultiCutChildClass& e) { return !ofBone(e, boneName); });
            if (m < 0) return stop();
            const std::string childBone = cutSide[static_cast<size_t>(m)].chunkClass->boneName;
            ChildTable children = beforeChildren;
            auto list = findKey(children, childBone);
            if (list == children.end() || list->second.empty()) return stop();
            rest = std::move(list->second);
            children.erase(list);
            AddChunkChildren(rest, childBone, children);
            // Removes from cutSide what rest now holds, so that no piece ends up on both sides.
            std::erase_if(cutSide, [&](const MultiCutChildClass& e) {
                return std::any_of(rest.begin(), rest.end(), [&](const MultiCutChildClass& r) { return sameEntry(e, r); });
            });
        }
    }

    // A tie goes to rest: with three pieces on either side, rest is the one that detaches. The
    // names below are references, so no list is copied.
    const bool restIsShorter = rest.size() <= cutSide.size();
    Entries& shorter = restIsShorter ? rest : cutSide;
    Entries& longer = restIsShorter ? cutSide : rest;
    // Points from the longer side to the shorter one, judged by the first entry of each list
    // alone, so the order of the entries matters.
    if (!shorter.empty())
        record->cutDirection = engine::vm::normalizesafe(
            engine::vm::float3(centreDirection(shorter.front()) - centreDirection(longer.front())));
    // Without a rigid body on this root the mass is taken as 1. The same value goes into the
    // record for pieces of both sides.
    const Ref<engine::Rigidbody> body = gameObject().getComponent<engine::Rigidbody>();
    const float mass = body ? body->mass() : 1.0f;
    const BoneTag boneTag = bonesClass && bonesClass->rendBone ? bonesClass->rendBone->boneTag : BoneTag::All;

    if (!shorter.empty()) {
        GameObject& detached = GameObject::create(gameObject().name() + " - Cut", gameObject().scene());
        // The new root takes this root's pose, and the pieces are reparented below with their
        // world pose kept, so nothing jumps at the moment of the cut.
        detached.transform().setPositionAndRotation(transform().position(), transform().rotation());
        detachedObject.reset(&detached);
        record->parent = detachedObject;
        // The new root needs the same links as this one to be cut or exploded in turn. Its status
        // is Mesh because a ragdoll part has been converted by now.
        RendMultiCut& root = detached.addComponent<RendMultiCut>();
        root._rendvane = _rendvane;
        root.bonesClass = bonesClass;
        root.bakedMesh = bakedMesh;
        root.status = MultiCutStatus::Mesh;
        root.CreateMultiCutChildClassDict(shorter);
        for (const MultiCutChildClass& entry : shorter) {
            if (entry.childObject) {
                // Redirects the piece to its new root; otherwise a later hit would still be sent
                // to this one, whose table no longer lists the piece.
                if (const Ref<RendMesh> piece = entry.childObject->getComponent<RendMesh>())
                    piece->_rendMultiCut.reset(&root);
                entry.childObject->transform().setParent(&detached.transform(), true);
            }
            record->subModuleObjectClasses.push_back(pieceEntry(entry, mass, boneTag, false));
        }
        runCut(*rendvane, *record);
        // Pieces this cut made from a ragdoll copy go back to the part pool like freshly cut ones.
        Objects poolable = converted;
        Objects destroyable{detachedObject};
        for (auto& subModule : rendvane->cutModules)
            if (subModule && subModule->moduleActive) subModule->FinalizeExecution(poolable, destroyable);
        // Registers the new root with the component as a destroyable object.
        rendvane->AddDestroyableObject(detachedObject);
    }

    record->parent.reset(&gameObject());
    // The record is reused for the second pass with its position, force and direction kept.
    // Without the clear, the sub-modules would get the detached pieces again.
    record->subModuleObjectClasses.clear();
    for (const MultiCutChildClass& entry : longer) record->subModuleObjectClasses.push_back(pieceEntry(entry, mass, boneTag, true));
    runCut(*rendvane, *record);
    // This commits the cut: until here childrenDict still lists the detached pieces, and
    // rebuilding it from the longer side drops them.
    CreateMultiCutChildClassDict(longer);
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
}

// Moves the entries of the bone's listed children from the dictionary to the end of the list, in
// boneChildrenSel order. It does not recurse, so deeper bones are taken only if that list names
// them. A child without a key is skipped.
void RendMultiCut::AddChunkChildren(Entries& multiCutChildClasses, const std::string& boneName, ChildTable& dictionary) {
    Rendvane* rendvane = LiveRendvane();
    const Rendvane::BonesClassPair pair = rendvane ? rendvane->GetBonesClassPair(boneName) : Rendvane::BonesClassPair{};
    if (!pair) return;
    for (const auto& child : pair.bonesClass->boneChildrenSel) {
        if (!child) continue;
        auto list = findKey(dictionary, child->name());
        if (list == dictionary.end()) continue;
        multiCutChildClasses.insert(multiCutChildClasses.end(), list->second.begin(), list->second.end());
        // Erasing the key leaves only the other side in the dictionary and stops a child named
        // twice from being added twice.
        dictionary.erase(list);
    }
}

void RendMultiCut::CreateMultiCutChildClassDict(const Entries& multiCutChildClasses) {
    ChildTable table;
    for (const MultiCutChildClass& entry : multiCutChildClasses) {
        // Entries without a chunk are grouped under the empty name instead of being dropped.
        const std::string name = entry.chunkClass ? entry.chunkClass->boneName : std::string{};
        auto list = findKey(table, name);
        if (list == table.end()) list = table.insert(table.end(), {name, {}});
        list->second.push_back(entry);
    }
    childrenDict = std::move(table);
}

// ---- explosions ------------------------------------------------------------------------------------

void RendMultiCut::ExecuteExplosion() {
    Objects parts;
    Explode(false, Vector3::zero(), 0, parts);
}
void RendMultiCut::ExecuteExplosion(float radialForce) {
    Objects parts;
    Explode(true, Vector3::zero(), radialForce, parts);
}
void RendMultiCut::ExecuteExplosion(Vector3 position, float force) {
    Objects parts;
    Explode(false, position, force, parts);
}
void RendMultiCut::ExecuteExplosion(Objects& explosionParts) { Explode(false, Vector3::zero(), 0, explosionParts); }
void RendMultiCut::ExecuteExplosion(float radialForce, Objects& explosionParts) {
    Explode(true, Vector3::zero(), radialForce, explosionParts);
}
void RendMultiCut::ExecuteExplosion(Vector3 position, float force, Objects& explosionParts) {
    Explode(false, position, force, explosionParts);
}

void RendMultiCut::Explode(bool atCentre, Vector3 position, float force, Objects& explosionParts) {
    explosionParts.clear();
    if (!LiveRendvane()) return;
    // The conversion precedes the centre, which is measured on the new objects. The status is left
    // at Ragdoll for ExecuteExplosionInternal, which reads it to set subRagdoll and then changes
    // it.
    if (status == MultiCutStatus::Ragdoll) CreateChildObjects();
    const Vector3 centre = CalculateCenterPosition();
    explosionParts = ExecuteExplosionInternal(atCentre ? centre : position, force, centre);
}

void RendMultiCut::PrepareRagdollExplosion() {
    if (!LiveRendvane() || status != MultiCutStatus::Ragdoll) return;
    CreateChildObjects();
    // Since the status changes here, a later explosion is recorded as one of a mesh part.
    status = MultiCutStatus::Mesh;
}

Vector3 RendMultiCut::CalculateCenterPosition() {
    Vector3 sum;
    int count = 0;
    for (auto& [name, list] : childrenDict)
        for (const MultiCutChildClass& entry : list) {
            // Bounds are refreshed before worldCentre reads them. Pieces count equally whatever
            // their size: centres at x = 0, 2 and 7 give 3.
            if (entry.chunkClass && entry.chunkClass->mesh) entry.chunkClass->mesh->recalculateBounds();
            sum += worldCentre(entry);
            ++count;
        }
    return count ? sum / static_cast<float>(count) : Vector3::zero();
}

// Dereferences the component unchecked, so it relies on the test in Explode.
Objects RendMultiCut::ExecuteExplosionInternal(Vector3 position, float force, Vector3 centerPosition) {
    Rendvane& rendvane = *LiveRendvane();
    Objects result;
    std::unique_ptr<SubModuleClass> record = ExecutionClassesUtility::GetPoolSubModuleClass();
    record->cutPosition = record->position = position;
    record->centerPosition = centerPosition;
    record->multiCut = true;
    record->parent.reset(&gameObject());
    if (status == MultiCutStatus::Ragdoll) {
        record->subRagdoll = true;
        record->multiCut = false;
        status = MultiCutStatus::Mesh;
    }
    const Ref<engine::Rigidbody> body = gameObject().getComponent<engine::Rigidbody>();
    const float mass = body ? body->mass() : 1.0f;
    const BoneTag boneTag = bonesClass && bonesClass->rendBone ? bonesClass->rendBone->boneTag : BoneTag::All;
    for (const MultiCutChildClass& entry : allEntries(childrenDict)) {
        SubModuleObjectClass piece = pieceEntry(entry, mass, boneTag, false);
        piece.boundsSize = Vector3::zero();
        piece.centerPosition = worldCentre(entry);
        // The push has the same strength at any distance. A blast at the origin with force 10 and
        // a centre at (3, 0, 4) gives distance 5 and a force of (6, 0, 8). A piece closer than
        // 1e-5 gets no push, which avoids dividing by almost zero.
        if (force != 0) {
            const Vector3 away = piece.centerPosition - position;
            const float distance = away.magnitude();
            piece.force = (distance > 1e-5f ? away / distance : Vector3::zero()) * force;
        }
        result.push_back(entry.childObject);
        record->subModuleObjectClasses.push_back(piece);
        if (entry.childObject) {
            if (const Ref<RendMesh> link = entry.childObject->getComponent<RendMesh>()) engine::destroy(link);
            // The pieces must leave the root before it is destroyed below, or they would go with
            // it.
            entry.childObject->transform().setParent(nullptr, true);
        }
    }
    for (auto& subModule : rendvane.explosionModules)
        if (subModule && subModule->moduleActive) subModule->ExecuteModuleExplosion(*record);
    ExecutionClassesUtility::ReleaseSubModuleClass(std::move(record));
    // An emptied table leaves a further call on this component no pieces to free.
    childrenDict.clear();
    engine::destroy(gameObject());
    return result;
}

// ---- a ragdoll part into chunk objects ---------------------------------------------------------------

Objects RendMultiCut::CreateChildObjects() {
    Objects pieces;
    Rendvane* rendvane = LiveRendvane();
    if (!rendvane || childrenDict.empty() || childrenDict.front().second.empty()) return pieces;
    // The entries of a ragdoll part share one skinned copy, so the first entry is enough to find
    // it.
    const Ref<GameObject> copy = childrenDict.front().second.front().childObject;
    const Ref<engine::SkinnedMeshRenderer> smr = copy ? copy->getComponent<engine::SkinnedMeshRenderer>() : Ref<engine::SkinnedMeshRenderer>();
    if (!smr || !bakedMesh || !rendvane->originalMesh) return pieces;
    // The original mesh goes on the renderer before the bake, so bakedMesh receives that mesh in
    // the copy's current pose. The vertices are then read into a list of their own, because
    // bakedMesh is shared.
    smr->sharedMesh = rendvane->originalMesh;
    smr->bakeMesh(*bakedMesh);
    const std::vector<Vector3> baked = Shared::Utility::QMMeshUtility::CreateVertexList(*bakedMesh);

    std::vector<Ref<GameObject>> copyObjects;
    // The old children are noted before new pieces are parented here; collected later, the list
    // would include the new pieces and destroy them too.
    for (engine::Transform* child : transform().children()) copyObjects.emplace_back(&child->gameObject());

    const BoneTag boneTag = bonesClass && bonesClass->rendBone ? bonesClass->rendBone->boneTag : BoneTag::All;
    const std::vector<Ref<engine::Material>> materials = rendvane->GetInstancedMaterialsStatic();
    for (auto& [name, list] : childrenDict) {
        for (MultiCutChildClass& entry : list) {
            if (!entry.chunkClass) continue;
            ChunkClass& chunk = *entry.chunkClass;
            MeshCutJobs::IndexesSnapshotExplosion(transform(), chunk, baked);
            const Ref<GameObject> piece = ObjectCreationUtility::CreateMeshObject(
                *rendvane, chunk.mesh, gameObject().name() + " - " + chunk.boneName + " - " + std::to_string(chunk.cutIndexClassIndex),
                boneTag);
            if (!piece) continue;
            // The piece takes the skinned renderer's pose, to which the baked vertices are
            // relative.
            piece->transform().setPositionAndRotation(smr->transform().position(), smr->transform().rotation());
            if (const Ref<engine::Renderer> renderer = piece->getComponent<engine::Renderer>()) renderer->setSharedMaterials(materials);
            piece->transform().setParent(&transform(), true);
            // The entry is held by reference, so this updates childrenDict itself. When no piece
            // could be made, the entry keeps its old object.
            entry.childObject = piece;
            if (chunk.mesh) chunk.mesh->recalculateBounds();
            RendMesh& link = piece->addComponent<RendMesh>();
            link._boneName = chunk.boneName;
            link._rendMultiCut.reset(this);
            pieces.push_back(piece);
        }
    }
    // The old copy goes last, because the loop still reads the pose of its renderer.
    for (const Ref<GameObject>& object : copyObjects) engine::destroy(object);
    return pieces;
}

}  // namespace Quillmarsh::Rendvane
