/*
 * Hands the persisted fields of a bone record to the reflection visitor; run-time cut state such
 * as chunkClasses and cuttedIndex is left out.
 */
#include "dismemberment/BonesClass.h"

#include "dismemberment/RendBone.h"

namespace Quillmarsh::Rendvane {

void engineVisitRecord(BonesClass& r, engine::FieldVisitor& v) {
    ENGINE_FOR_EACH(ENGINE_DETAIL_VISIT_RECORD_FIELD, bone, rendBone, centralBone, firstParent, parentExists,
                    firstChildren, directBoneChildren, boneChildrenSel, boneIndexes, indexesStorageClass)
}

}  // namespace Quillmarsh::Rendvane
