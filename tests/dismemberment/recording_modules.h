/*
 * Test doubles that append a text entry to one shared log for each recorded call, so a test can
 * compare what ran and in which order. addModule and addSubModule create a double, point its
 * _rendvane at the component and hand ownership to the component's lists. That pointer has to be
 * set before an Execute method runs, because the cut, explosion and ragdoll doubles reach the
 * character's bones and meshes through it. The log is not tied to a test, so entries from an
 * earlier one stay until it is cleared.
 */
#pragma once
// Modules and sub-modules that note every call in one event log, for testing the component's entry
// points without the cut pipeline. The explosion stand-in does what the explosion's contract asks of
// it: every chunk of every bone becomes a part object (from the pool), its chunk mesh replaced by a
// capped one (the replaced mesh destroyed).

#include <string>
#include <vector>

#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/RagdollUtility.h"
#include "dismemberment/RendModuleCut.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/RendModuleRagdoll.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/SubModuleParticleEffects.h"
#include "engine/core/game_object.h"

namespace dismemberment_testing {

using namespace Quillmarsh::Rendvane;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// The static inside an inline function gives every source file of the test program the same log.
// It is returned by reference, so a test can read it and also clear it, as SubModuleTest does in
// its constructor.
inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}
inline void note(std::string what) { eventLog().push_back(std::move(what)); }

// Cuts a known bone: names it, and (unless `detach` is off) detaches an empty part root.
class RecordingCut : public RendModuleCut {
    ENGINE_CLASS(RecordingCut, RendModuleCut)
public:
    bool detach = true;
    // Force of the latest cut call. It is stored before the bone lookup, so it changes even when
    // the bone turns out to be unknown.
    Vector3 lastForce;
    // Returns the name of the cut bone, or an empty string when the component has no record of it;
    // in that case detachedObject is left as it came in. With detach off the name is still
    // returned but no root is made, which lets a test play a cut that succeeds without a detached
    // object.
    std::string ExecuteCut(const std::string& boneName, Vector3, Vector3 force, Ref<GameObject>& detachedObject) override {
        note("cut " + boneName);
        lastForce = force;
        if (!_rendvane->GetBonesClassPair(boneName)) return {};
        if (detach) {
            // The root is created directly, not through the part pool, and carries the character's
            // name and the bone's: "Hero" cut at "Arm" gives "Hero - Arm".
            detachedObject.reset(&GameObject::create(_rendvane->gameObject().name() + " - " + boneName));
            _rendvane->AddDestroyableObject(detachedObject);
        }
        return boneName;
    }
    void Initialize() override { note("cut.Initialize"); }
    void FinalizeExecution() override { note("cut.FinalizeExecution"); }
    void Reset(std::vector<BonesClass>&) override { note("cut.Reset"); }
    void Destroyed() override { note("cut.Destroyed"); }
};

class RecordingExplosion : public RendModuleExplosion {
    ENGINE_CLASS(RecordingExplosion, RendModuleExplosion)
public:
    // Walks every chunk of every bone record and returns one part per chunk, in record order.
    // Without chunks the list is empty, but the call is still logged. std::to_string writes six
    // decimals, so height 1 and force 5 are noted as "explode 1.000000 5.000000".
    std::vector<Ref<GameObject>> ExecuteExplosion(Vector3 position, float force) override {
        note("explode " + std::to_string(position.y) + " " + std::to_string(force));
        std::vector<Ref<GameObject>> parts;
        for (BonesClass& record : _rendvane->bonesClasses) {
            for (auto& chunk : record.chunkClasses) {
                engine::Mesh& capped = engine::Mesh::create("capped");
                // The copy has to come before the destroy below, since it reads the old mesh. The
                // extra sub-mesh stands for the cap: a chunk mesh with 2 sub-meshes gives a capped
                // one with 3.
                capped.copyFrom(*chunk->mesh);
                capped.setSubMeshCount(capped.subMeshCount() + 1);
                engine::destroy(chunk->mesh);
                // The chunk must point at the new mesh before the part is made, because the part
                // is created from chunk->mesh and the record must not keep the destroyed one.
                chunk->mesh = capped;
                Ref<GameObject> part = ObjectCreationUtility::CreateMeshObject(
                    *_rendvane, chunk->mesh, _rendvane->gameObject().name() + " - " + chunk->boneName, BoneTag::Other);
                parts.push_back(part);
            }
        }
        return parts;
    }
    void FinalizeExecution() override { note("explosion.FinalizeExecution"); }
    void Reset(std::vector<BonesClass>&) override { note("explosion.Reset"); }
};

class RecordingRagdoll : public RendModuleRagdoll {
    ENGINE_CLASS(RecordingRagdoll, RendModuleRagdoll)
public:
    // Really switches the bones to ragdoll besides noting the call, so a test can look at the
    // character's state as well as the log.
    void ExecuteRagdoll(std::vector<Ref<RendBone>>& rendBones) override {
        note("ragdoll");
        RagdollUtility::ToggleRagdoll(rendBones, true, _rendvane->smr.get(), _rendvane->updateWhenOffscreenDefault);
    }
    void Reset(std::vector<BonesClass>&) override {
        note("ragdoll.Reset");
        // Reset receives bone records, not RendBones, so the bones come from the component. This
        // undoes ExecuteRagdoll by passing false with the same renderer and offscreen setting.
        RagdollUtility::ToggleRagdoll(_rendvane->rendBones, false, _rendvane->smr.get(),
                                      _rendvane->updateWhenOffscreenDefault);
    }
};

// Notes "<label>.<slot>".
class RecordingSubModule : public SubModuleBase {
    ENGINE_CLASS(RecordingSubModule, SubModuleBase)
public:
    // Prefix of each entry, so that several sub-modules in one test can be told apart in the
    // shared log.
    std::string label = "sub";
    std::string ModuleName() const override { return "Recording"; }
    void Initialize() override { note(label + ".Initialize"); }
    void ExecuteModuleCut(SubModuleClass&) override { note(label + ".ExecuteModuleCut"); }
    void ExecuteModuleExplosion(SubModuleClass&) override { note(label + ".ExecuteModuleExplosion"); }
    void ExecuteModuleRagdoll(std::vector<Ref<RendBone>>&) override { note(label + ".ExecuteModuleRagdoll"); }
    void Reset() override { note(label + ".Reset"); }
    void Destroyed() override { note(label + ".Destroyed"); }
};

// Adds no behaviour: its entries look like those of its base. It gives tests a second, derived
// type, and addSubModule still sets its label because the base class check holds for it.
class DerivedRecordingSubModule : public RecordingSubModule {
    ENGINE_CLASS(DerivedRecordingSubModule, RecordingSubModule)
};

// Notes the cut-particle records it receives.
class RecordingParticles : public SubModuleParticleEffects {
    ENGINE_CLASS(RecordingParticles, SubModuleParticleEffects)
public:
    void ExecuteModuleCut(SubModuleClass& r) override {
        note("particles at " + std::to_string(r.cutPosition.x) + " toward " + std::to_string(r.cutDirection.y) +
             " on " + (r.centerBone ? r.centerBone->name() : "none") +
             (r.parent || !r.subModuleObjectClasses.empty() ? " with parts" : ""));
    }
    void ExecuteModuleExplosion(SubModuleClass&) override { note("particles.ExecuteModuleExplosion"); }
    // Stays silent, so a ragdoll leaves no particle entry in the log.
    void ExecuteModuleRagdoll(std::vector<Ref<RendBone>>&) override {}
};

// The returned reference stays valid when rendModules grows, because the vector moves only the
// owning pointers and not the module itself. It ends when the component drops the module.
template <class T>
T& addModule(Rendvane& r) {
    auto module = std::make_unique<T>();
    T& m = *module;
    m._rendvane.reset(&r);
    r.rendModules.push_back(std::move(module));
    return m;
}

template <class T>
T& addSubModule(Rendvane& r, std::vector<std::unique_ptr<SubModuleBase>>& list, std::string label = "sub") {
    auto subModule = std::make_unique<T>();
    T& m = *subModule;
    m._rendvane.reset(&r);
    // Only RecordingSubModule and its subclasses have a label. For other types, such as
    // RecordingParticles, the assignment would not compile, so it is left out and the argument is
    // ignored.
    if constexpr (std::is_base_of_v<RecordingSubModule, T>) m.label = std::move(label);
    list.push_back(std::move(subModule));
    return m;
}

}  // namespace dismemberment_testing
