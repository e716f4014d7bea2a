#pragma once
// An item kind as a data asset: its name and description for the detail panel and the pickup prompt,
// its kind, slot icon, templates (dropped back into the level; shown on the player when equipped),
// stacking, stat entries and ammunition entries.
//
//   { "type": "ItemData", "fields": { "ItemName": "Pistol Rounds", "itemType": "Ammo",
//     "itemIcon": "@sprites/pistol_rounds.json", "dropTemplate": "@prefabs/items/pistol_rounds.json",
//     "canStuck": true, "maxStuckingAmount": 3, "AmmoData": [{"ammoType": "GunAmmo", "Amount": 12}] } }

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"

enum class ItemType : int32_t { Equipable = 0, Consumable = 1, Ammo = 2 };
ENGINE_ENUM_NAMES(ItemType, Equipable, Consumable, Ammo)
enum class ConsumableType : int32_t { Health = 0 };
ENGINE_ENUM_NAMES(ConsumableType, Health)
// Each belongs to the gun kind of the same value (Rifle, Shotgun, Gun).
enum class AmmoType : int32_t { RifleAmmo = 0, ShotgunAmmo = 1, GunAmmo = 2 };
ENGINE_ENUM_NAMES(AmmoType, RifleAmmo, ShotgunAmmo, GunAmmo)

// A stat shown in the detail panel.
struct ItemConsumableData {
    ConsumableType Type = ConsumableType::Health;
    float Value = 0;
};
ENGINE_RECORD_FIELDS(ItemConsumableData, Type, Value)

// Spare cartridges the use button gives the gun in hand.
struct ItemAmmoData {
    AmmoType ammoType = AmmoType::RifleAmmo;
    int32_t Amount = 0;
};
ENGINE_RECORD_FIELDS(ItemAmmoData, ammoType, Amount)

class ItemData : public engine::DataAsset {
    ENGINE_CLASS(ItemData, engine::DataAsset)
public:
    std::string ItemName;
    std::string ItemDescription;
    ItemType itemType = ItemType::Equipable;
    engine::Ref<engine::Sprite> itemIcon;
    engine::Ref<engine::GameObject> dropTemplate;  // created where the item falls back into the level
    bool canStuck = false;          // several may share a slot
    int32_t maxStuckingAmount = 0;  // the largest count of one slot
    std::vector<ItemConsumableData> Consumable;
    std::vector<ItemAmmoData> AmmoData;
    engine::Ref<engine::GameObject> _equipTemplate;  // created under the player's equip parent
    ENGINE_FIELDS(ItemName, ItemDescription, itemType, itemIcon, dropTemplate, canStuck, maxStuckingAmount,
                  Consumable, AmmoData, _equipTemplate)
};
