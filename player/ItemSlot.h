#pragma once
// One slot of the inventory: an item kind and its count (1 or more while an item is set; no item is
// an empty slot).

#include <cstdint>

#include "engine/core/reflection.h"
#include "player/ItemData.h"

struct ItemSlot {
    engine::Ref<ItemData> Item;
    int32_t Quantity = 0;
};
ENGINE_RECORD_FIELDS(ItemSlot, Item, Quantity)
