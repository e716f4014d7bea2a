#pragma once
// A character's stats as a data asset, shown by character1; set in the asset, written by no code.
//
//   { "type": "ability", "fields": { "_health": 100, "weaponDamage": 20, "bombs": "3",
//     "bombsDamage": 200, "currency": 500 } }

#include <string>

#include "engine/core/data_asset.h"

class ability : public engine::DataAsset {
    ENGINE_CLASS(ability, engine::DataAsset)
public:
    float _health = 0;
    float weaponDamage = 0;
    std::string bombs;
    float bombsDamage = 0;
    float currency = 0;
    ENGINE_FIELDS(_health, weaponDamage, bombs, bombsDamage, currency)
};
