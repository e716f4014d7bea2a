#pragma once
// Shows the equipped item on the player: its equip template created under a parent set in data,
// keeping the template's local placement there. At most one equip object exists; equipping replaces
// it.

#include "engine/core/game_object.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

class ItemData;

class EquipManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(EquipManager, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Transform> _equipParent;
    // The manager of the inventory: the last one to wake.
    static engine::Ref<EquipManager> instance;
    engine::Ref<engine::GameObject> _currentEquip;  // the equip object now shown, owned by the manager
    ENGINE_FIELDS_OUT_OF_LINE()

    void Equip(engine::Ref<ItemData> item);
    // Destroys the equip object (at the end of the frame); nothing without one.
    void Unequip();

protected:
    void awake() override;
};
