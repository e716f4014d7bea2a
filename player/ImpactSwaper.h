#pragma once
// Prepares a gun for surface-dependent hit effects: before its first frame it takes the gun on its
// own object and makes a terrain probe. It does nothing else; nothing yet reads what it holds.

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "player/ImpactEffects.h"
#include "player/ShootingWeapon.h"
#include "player/TerrainDetector.h"

class ImpactSwaper : public engine::ScriptBehaviour {
    ENGINE_CLASS(ImpactSwaper, engine::ScriptBehaviour)
public:
    // Made before the first frame; run-time state, not in the field list.
    std::optional<TerrainDetector> checker;
    std::string currentLayer;
    std::vector<engine::Ref<ImpactEffects>> hitEffects;
    engine::Ref<ShootingWeapon> weapon;  // the gun on the same object, taken before the first frame
    ENGINE_FIELDS(currentLayer, hitEffects, weapon)

protected:
    void start() override;
};
