#pragma once
// One selected bone of a character, persisted with the component (index-aligned with the cut data's
// bonesStorageClasses) plus its run-time cut state.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "dismemberment/ChunkClass.h"
#include "dismemberment/IndexesStorageClass.h"

namespace Quillmarsh::Rendvane {

class RendBone;

struct BonesClass {
    engine::Ref<engine::Transform> bone;
    engine::Ref<RendBone> rendBone;
    // More than one nearest child bone. Not read at run time.
    bool centralBone = false;
    // The nearest ancestor that is a selected bone, when parentExists.
    engine::Ref<engine::Transform> firstParent;
    bool parentExists = false;
    // The nearest selected bones below this one.
    std::vector<engine::Ref<engine::Transform>> firstChildren;
    // Direct children that are bones of the skinned renderer.
    std::vector<engine::Ref<engine::Transform>> directBoneChildren;
    // Every selected bone below this one, at any depth.
    std::vector<engine::Ref<engine::Transform>> boneChildrenSel;
    std::vector<int32_t> boneIndexes;  // not read at run time
    IndexesStorageClass indexesStorageClass;

    // ---- run time -------------------------------------------------------------------------------
    // Element k for cut index k, filled at set-up. Shared so that a part root's chunk table can name
    // a chunk for as long as it needs it.
    std::vector<std::shared_ptr<ChunkClass>> chunkClasses;
    // No longer part of the remaining body: cut, or below a cut.
    bool cutted = false;
    // The cut index at which this bone itself was cut; -1 when it was not.
    int32_t cuttedIndex = -1;
    // A nearest child bone was cut at its joint (cut index 0).
    bool firstChildCutted = false;
};

// Out of line: reflecting the RendBone reference needs the complete class.
void engineVisitRecord(BonesClass& r, engine::FieldVisitor& v);

}  // namespace Quillmarsh::Rendvane
