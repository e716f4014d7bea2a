#pragma once
// Records a character's non-bone children (attachments hanging under the skeleton) and puts them back
// after executions have detached them.

#include <vector>

#include "engine/core/transform.h"
#include "dismemberment/HierarchyDataClass.h"

namespace Quillmarsh::Rendvane {

class HierarchyDataUtility {
public:
    HierarchyDataUtility() = delete;

    // Empties the list, then records each child in order: its own active flag, layer, tag, parent and
    // local position and rotation. A child without a DetachedChild receives one.
    static void RecordHierarchy(std::vector<HierarchyDataClass>& hierarchyDataList,
                                const std::vector<engine::Ref<engine::Transform>>& nonBoneChildren);
    // Gives every recorded child that still exists its recorded active flag, layer, tag, parent (world
    // pose kept), local position and rotation, and clears its DetachedChild, removing what sub-modules
    // added to it. The local scale is left alone.
    static void RestoreHierarchy(std::vector<HierarchyDataClass>& hierarchyDataList);
};

}  // namespace Quillmarsh::Rendvane
