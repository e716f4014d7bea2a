#pragma once
// The root component of a limb cut off a character. A mesh part holds one static chunk object per
// chunk, each with a RendMesh pointing back here; a ragdoll part holds one skinned ragdoll copy whose
// bones' RendBones point here. Hits on a piece reach the root, so the part can be cut again (its chunks
// split between this root and a new one) or exploded (every piece is freed and the root removed). A
// ragdoll part turns into chunk objects at its first further cut or explosion.
//
// Every operation does nothing once the character's component is gone. A further cut raises no event;
// the character's cut sub-modules see the detached pieces in one pass and the remaining pieces in a
// second one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "engine/runtime/script_behaviour.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/IRendObjectParent.h"
#include "dismemberment/MultiCutChildClass.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

enum class MultiCutStatus : int32_t { Mesh = 0, Ragdoll = 1 };

class RendMultiCut : public engine::ScriptBehaviour, public IRendObjectParent {
    ENGINE_CLASS(RendMultiCut, engine::ScriptBehaviour)
public:
    // The chunk table: bone name to its entries, in the order the names were first added.
    using ChildTable = std::vector<std::pair<std::string, std::vector<MultiCutChildClass>>>;

    // The character's dismemberment component; every piece stays registered with it.
    engine::Ref<Rendvane> _rendvane;
    // The component's record of the bone at which the limb was cut (its bone tag goes to every piece).
    // Read only while _rendvane is alive, which owns it.
    BonesClass* bonesClass = nullptr;
    // The component's baked-pose mesh, shared: a ragdoll part bakes into it.
    engine::Ref<engine::Mesh> bakedMesh;
    MultiCutStatus status = MultiCutStatus::Mesh;
    ChildTable childrenDict;

    // The cut: the pieces on the cut side of `boneName` nearest to `position` and those on the other
    // side part; the smaller side (the rest, when both are equal) detaches under a new root named this
    // root's name followed by " - Cut", returned in `detachedObject` (none when nothing detaches). A
    // bone that is not in the table, or a cut side of one piece, changes nothing (apart from turning a
    // ragdoll part into chunk objects).
    void ExecuteCut(const std::string& boneName, engine::Vector3 position) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    void ExecuteCut(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                    engine::Ref<engine::GameObject>& detachedObject) override;
    // The character's cut particles.
    void SpawnCutParticles(engine::Vector3 position, engine::Vector3 direction) override;
    // The explosion frees every piece (each loses its RendMesh) and destroys the root. The centre is the
    // mean of the pieces' world centres; the forms without a position push from the zero position with
    // force 0, or from the centre with `radialForce`.
    void ExecuteExplosion() override;
    void ExecuteExplosion(float radialForce) override;
    void ExecuteExplosion(engine::Vector3 position, float force) override;
    void ExecuteExplosion(std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(float radialForce, std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;
    void ExecuteExplosion(engine::Vector3 position, float force,
                          std::vector<engine::Ref<engine::GameObject>>& explosionParts) override;

    // Turns a ragdoll part into chunk objects (and marks it a mesh part); nothing for a mesh part.
    void PrepareRagdollExplosion();
    // Replaces the table by one built from the list: each entry, in order, under its chunk's bone name.
    void CreateMultiCutChildClassDict(const std::vector<MultiCutChildClass>& multiCutChildClasses);

private:
    Rendvane* LiveRendvane() const;
    void ExecuteCutInternal(const std::string& boneName, engine::Vector3 position, engine::Vector3 force,
                            engine::Ref<engine::GameObject>& detachedObject);
    std::vector<engine::Ref<engine::GameObject>> ExecuteExplosionInternal(engine::Vector3 position, float force,
                                                                          engine::Vector3 centerPosition);
    void Explode(bool atCentre, engine::Vector3 position, float force,
                 std::vector<engine::Ref<engine::GameObject>>& explosionParts);
    engine::Vector3 CalculateCenterPosition();
    // The chunk objects made from the ragdoll copy.
    std::vector<engine::Ref<engine::GameObject>> CreateChildObjects();
    void AddChunkChildren(std::vector<MultiCutChildClass>& multiCutChildClasses, const std::string& boneName,
                          ChildTable& dictionary);
};

}  // namespace Quillmarsh::Rendvane
