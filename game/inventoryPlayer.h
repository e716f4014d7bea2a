#pragma once
// On the player: its guns (on its object and its children, held or not), taken when it wakes, and
// the refill from an ammunition pickup: 5 spare cartridges for each gun of type Gun when the pickup
// is for guns, 15 for each Rifle when it is for rifles, nothing for a Shotgun.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

class ShootingWeapon;
class collectItem;

class inventoryPlayer : public engine::ScriptBehaviour {
    ENGINE_CLASS(inventoryPlayer, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<ShootingWeapon>> weapon;
    ENGINE_FIELDS_OUT_OF_LINE()

    void Fill(const collectItem& pickup);
    // At least one listed gun still exists.
    bool hasGuns() const;

protected:
    void awake() override;
};
