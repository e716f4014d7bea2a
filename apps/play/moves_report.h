#pragma once
// The headless program's report of the player's moves and belongings: each scripted full-body move
// as it starts (a vault, a ledge grab, a shimmy, a climb-up; by the animator state it plays), and each
// change of the inventory (an item picked up, used or dropped, equipped or put away). The game's
// scripts know nothing of it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"

class Inventory;
class ItemData;
class VaultAndClimbManager;

namespace play {

class MovesReport final : public engine::System {
public:
    MovesReport() : System(1001) {}

    void update() override;

private:
    struct Slot {
        engine::Ref<ItemData> item;
        int32_t quantity = 0;
        bool equipped = false;
    };
    void reportMoves(VaultAndClimbManager& runner);
    void reportInventory(Inventory& inventory);

    engine::Ref<VaultAndClimbManager> runner_;
    uint64_t movesSeen_ = 0;
    bool moveNamePending_ = false;
    int moveNameWait_ = 0;
    engine::Ref<Inventory> inventory_;
    std::vector<Slot> slots_;
};

// Creates the report for the current runtime.
void installMovesReport();

}  // namespace play
