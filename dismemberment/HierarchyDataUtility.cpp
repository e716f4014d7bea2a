/*
 * Takes a snapshot of attachments and later writes it back to the same objects. Both directions
 * also look after the DetachedChild marker: recording makes sure it exists, restoring resets it.
 * Restoring does not empty the list, so one recording can serve several resets.
 */
#include "dismemberment/HierarchyDataUtility.h"

#include "dismemberment/DetachedChild.h"

namespace Quillmarsh::Rendvane {

void HierarchyDataUtility::RecordHierarchy(std::vector<HierarchyDataClass>& hierarchyDataList,
                                           const std::vector<engine::Ref<engine::Transform>>& nonBoneChildren) {
    hierarchyDataList.clear();
    for (const auto& child : nonBoneChildren) {
        // A child that is gone gets no record, so positions in the two lists need not match.
        if (!child) continue;
        engine::GameObject& object = child->gameObject();
        HierarchyDataClass record;
        // The own flag, not the state in the hierarchy: a child recorded under an inactive character
        // must come back active when the character is active again.
        record.active = object.activeSelf();
        record.layer = object.layer();
        record.tag = object.tag();
        record.obj.reset(&object);
        record.originalParent.reset(child->parent());
        record.originalLocalPosition = child->localPosition();
        record.originalLocalRotation = child->localRotation();
        // The test keeps a second recording from adding a second marker.
        if (!object.getComponent<DetachedChild>()) object.addComponent<DetachedChild>();
        hierarchyDataList.push_back(std::move(record));
    }
}

void HierarchyDataUtility::RestoreHierarchy(std::vector<HierarchyDataClass>& hierarchyDataList) {
    for (HierarchyDataClass& record : hierarchyDataList) {
        engine::GameObject* object = record.obj.get();
        if (!object) continue;
        object->setActive(record.active);
        object->setLayer(record.layer);
        object->setTag(record.tag);
        // The parent must be set before the local position and rotation: they are relative to it,
        // and a later change of parent that keeps the world pose would alter them.
        object->transform().setParent(record.originalParent.get(), true);
        object->transform().setLocalPosition(record.originalLocalPosition);
        object->transform().setLocalRotation(record.originalLocalRotation);
        if (engine::Ref<DetachedChild> marker = object->getComponent<DetachedChild>()) {
            marker->detached = false;
            marker->RemoveAddedComponents();
        }
    }
}

}  // namespace Quillmarsh::Rendvane
