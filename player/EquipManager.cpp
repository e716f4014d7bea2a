/*
 * Swaps the item shown on the player, with _currentEquip as the record of the object to destroy
 * next.
 */
#include "player/EquipManager.h"

#include "engine/scene/instantiate.h"
#include "player/ItemData.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(EquipManager, _equipParent, _currentEquip)

Ref<EquipManager> EquipManager::instance;

void EquipManager::awake() { instance = Ref<EquipManager>(this); }

void EquipManager::Equip(Ref<ItemData> item) {
    // Runs before the null test, so equipping nothing still removes the old item.
    Unequip();
    if (!item) return;
    _currentEquip = instantiate(item->_equipTemplate, _equipParent.get());
}

void EquipManager::Unequip() {
    if (!_currentEquip) return;
    destroy(_currentEquip);
    _currentEquip = {};
}
