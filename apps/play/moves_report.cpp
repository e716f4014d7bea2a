/*
 * Logs the player's full-body moves and inventory changes by comparing two singletons with what
 * was recorded at the previous update. When either singleton is a different object than before,
 * its present state becomes the new starting point and is not reported as a change. A move may be
 * announced some frames after it began, because the animator does not always name its state at
 * once.
 */
#include "apps/play/moves_report.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "player/Inventory.h"
#include "player/ItemData.h"
#include "player/VaultAndClimbManager.h"

namespace play {

using namespace engine;

namespace {
// A move cross-fades into its state within a frame or two; past this the move is reported unnamed.
constexpr int kMoveNameFrames = 3;

std::string itemName(const Ref<ItemData>& item) {
    if (!item) return "an item";
    return item->ItemName.empty() ? item->name() : item->ItemName;
}
}  // namespace

void MovesReport::update() {
    if (VaultAndClimbManager* runner = VaultAndClimbManager::instance.get()) reportMoves(*runner);
    if (Inventory* inventory = Inventory::instance.get()) reportInventory(*inventory);
}

void MovesReport::reportMoves(VaultAndClimbManager& runner) {
    if (runner_.get() != &runner) {  // a new level's runner: its count starts afresh
        runner_ = Ref<VaultAndClimbManager>(&runner);
        movesSeen_ = runner.actionsStarted();
        moveNamePending_ = false;
    }
    // Only a difference matters, so several moves begun between two updates give one line.
    if (runner.actionsStarted() != movesSeen_) {
        movesSeen_ = runner.actionsStarted();
        moveNamePending_ = true;
        moveNameWait_ = 0;
    }
    if (!moveNamePending_) return;
    std::string state;
    if (Animator* animator = runner.animator.get()) {
        // During a cross-fade the state being entered carries the move's name. The current state
        // is not trusted in the first frame, when it may still be the one from before the move;
        // from the second frame on it is taken.
        state = animator->getNextAnimatorStateInfo(0).name;
        if (state.empty() && moveNameWait_ > 0) state = animator->getCurrentAnimatorStateInfo(0).name;
    }
    // Without a name the counter goes to 1 and 2 and the method returns; in the third frame it
    // reaches 3 and the move is logged unnamed.
    if (state.empty() && ++moveNameWait_ < kMoveNameFrames) return;
    Log::info(state.empty() ? std::string("Player starts a move") : "Player starts the move '" + state + "'");
    moveNamePending_ = false;
}

void MovesReport::reportInventory(Inventory& inventory) {
    if (inventory_.get() != &inventory) {  // a new level's inventory: what it starts with is no news
        inventory_ = Ref<Inventory>(&inventory);
        slots_.clear();
    }
    const size_t count = inventory.slots.size();
    // Also catches a new inventory, whose record was just cleared. A resized one is recorded
    // afresh without any lines, as slots can't be matched by index.
    if (slots_.size() != count) {
        slots_.resize(count);
        for (size_t i = 0; i < count; ++i)
            slots_[i] = {inventory.slots[i].Item, inventory.slots[i].Quantity, inventory.IsEquiped(static_cast<int>(i))};
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const ItemSlot& now = inventory.slots[i];
        Slot& was = slots_[i];
        const bool equipped = inventory.IsEquiped(static_cast<int>(i));
        // A different item counts from 0: when two potions give way to one key, the potion is
        // logged as gone and the key as picked up, instead of a drop from 2 to 1.
        const int32_t before = was.item == now.Item ? was.quantity : 0;
        const int32_t after = now.Item ? now.Quantity : 0;
        const std::string where = " (slot " + std::to_string(i + 1) + " holds " + std::to_string(after) + ")";
        if (was.item && was.item != now.Item)
            Log::info(itemName(was.item) + " left the inventory (slot " + std::to_string(i + 1) + " holds 0)");
        if (after > before) Log::info("Player picked up " + itemName(now.Item) + where);
        else if (after < before) Log::info(itemName(now.Item) + " left the inventory" + where);
        // A slot emptied while equipped still names the old item as put away; one that was and is
        // empty logs nothing.
        if (equipped != was.equipped && (now.Item || was.item))
            Log::info(std::string(equipped ? "Player equipped " : "Player put away ") +
                      itemName(now.Item ? now.Item : was.item));
        was = {now.Item, now.Quantity, equipped};
    }
}

void installMovesReport() { Runtime::current().system<MovesReport>(); }

}  // namespace play
