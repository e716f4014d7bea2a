/*
 * Recycles the records of an execution through one pool per type. A fetched record belongs to its
 * holder through the unique_ptr until it is released, and cleaning happens on release, so a new
 * field in either record must be reset on that path too.
 */
#include "dismemberment/ExecutionClassesUtility.h"

#include "engine/core/object_pool.h"
#include "dismemberment/ExecutionCutExtensions.h"

namespace Quillmarsh::Rendvane {

namespace {
// A function-local static, built at first use and shared by all callers.
engine::RecordPool<SubModuleClass>& subModuleClassPool() {
    static engine::RecordPool<SubModuleClass> pool;
    return pool;
}
engine::RecordPool<ExecutionCutClass>& executionCutClassPool() {
    static engine::RecordPool<ExecutionCutClass> pool;
    return pool;
}
}  // namespace

std::unique_ptr<SubModuleClass> ExecutionClassesUtility::GetPoolSubModuleClass() { return subModuleClassPool().get(); }

void ExecutionClassesUtility::ReleaseSubModuleClass(std::unique_ptr<SubModuleClass> subModuleClass) {
    if (!subModuleClass) return;
    // Every field, so the next holder sees nothing of this execution; the lists keep their capacity.
    SubModuleClass& r = *subModuleClass;
    r.cutPosition = r.cutDirection = r.position = r.force = r.centerPosition = engine::Vector3::zero();
    r.parent.reset();
    r.centerMesh.reset();
    r.centerBone.reset();
    r.subRagdoll = r.multiCut = false;
    r.children.clear();
    r.subModuleObjectClasses.clear();
    // The empty value is -1 because 0 is a real cut index, the joint with the parent bone.
    r.cuttedIndex = -1;
    subModuleClassPool().release(std::move(subModuleClass));
}

std::unique_ptr<ExecutionCutClass> ExecutionClassesUtility::GetPoolExecutionCutClass() {
    return executionCutClassPool().get();
}

void ExecutionClassesUtility::ReleaseExecutionCutClass(std::unique_ptr<ExecutionCutClass> executionCutClass) {
    if (!executionCutClass) return;
    // Emptied before the pool takes ownership, since the pointer is no longer usable after the
    // move.
    ExecutionCutExtensions::ClearIndexes(*executionCutClass);
    executionCutClassPool().release(std::move(executionCutClass));
}

}  // namespace Quillmarsh::Rendvane
