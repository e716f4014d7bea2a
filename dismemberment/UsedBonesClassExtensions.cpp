/*
 * Overwrites an existing cut record in place with the bone and cut index it is given.
 */
#include "dismemberment/UsedBonesClassExtensions.h"

namespace Quillmarsh::Rendvane {

void UsedBonesClassExtensions::AddItems(UsedBonesClass& usedBonesClass, engine::Transform* usedBone,
                                        int32_t usedCutIndex) {
    usedBonesClass.usedBone.reset(usedBone);
    usedBonesClass.usedCutIndex = usedCutIndex;
}

}  // namespace Quillmarsh::Rendvane
