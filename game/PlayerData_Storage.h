#pragma once
// The money and cars record, as the money and cars file holds it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/io/nrbf_layout.h"

struct PlayerData_Storage {
    int32_t currentCar = 0;
    int32_t money = 0;
    std::optional<std::vector<bool>> carsUnlocked;  // nullopt: written as a null array
};

// The stream shape: class "PlayerData_Storage" with the Int32 members "currentCar" and "money" and the
// Boolean array member "carsUnlocked", in this order.
inline constexpr engine::nrbf::RecordLayout kPlayerData_StorageLayout{
    "PlayerData_Storage", engine::nrbf::field("currentCar", &PlayerData_Storage::currentCar),
    engine::nrbf::field("money", &PlayerData_Storage::money),
    engine::nrbf::field("carsUnlocked", &PlayerData_Storage::carsUnlocked)};
