#pragma once
// The player's inventory: a fixed row of slots (one per slot view) shown in a window that the touch
// button "Inventory" opens and closes. Opening stops game time (time scale 0) and shows the cursor;
// closing hides both and sets the time scale to 1, whatever it was before. The button is ignored while
// the armed controller attacks.
//
// An added item stacks onto the first slot holding the same item with room left (when the item
// stacks), else takes the first empty slot. Selecting a slot fills the detail panel and shows the
// buttons that fit: use for ammunition, equip or unequip for equipment, drop for every item. Using
// ammunition adds its amounts to the spare cartridges of the active gun, only when every entry fits
// that gun; otherwise nothing is added and the item stays. At most one slot is equipped: equipping
// first unequips the slot equipped last.

#include <cstdint>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"
#include "player/ItemSlot.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class ItemSlotUI;
class ShootingWeapon;

class Inventory : public engine::ScriptBehaviour {
    ENGINE_CLASS(Inventory, engine::ScriptBehaviour)
public:
    // The inventory of every caller: the last one to wake.
    static engine::Ref<Inventory> instance;

    std::vector<engine::Ref<ItemSlotUI>> UISlots;  // in slot order; their count is the inventory's size
    std::vector<ItemSlot> slots;                   // created at start, one per slot view
    engine::Ref<engine::GameObject> inventoryWindow;  // its active state is the open state
    engine::Ref<engine::Transform> dropPosition;      // where dropped items fall back into the level
    int32_t _selectedItemIndex = 0;  // the selected slot, while _selectedItem() is not none
    engine::Ref<engine::Text> selectedItemName;
    engine::Ref<engine::Text> selectedItemDescription;
    engine::Ref<engine::Text> selectedItemStateName;
    engine::Ref<engine::Text> selectedItemStateValue;
    engine::Ref<engine::GameObject> useButton;
    engine::Ref<engine::GameObject> dropButton;
    engine::Ref<engine::GameObject> equipButton;
    engine::Ref<engine::GameObject> unequipButton;
    int32_t _currentEquipIndex = 0;  // the slot equipped last
    engine::EventList onOpenInventory;
    engine::EventList onCloseInventory;
    engine::Ref<ShootingWeapon> weapon;  // an active gun of the scene, found again every frame
    bool isOpened = false;               // mirrors the window; nothing reads it
    ENGINE_FIELDS_OUT_OF_LINE()

    // The selected slot's record; none when nothing is selected.
    ItemSlot* _selectedItem();

    // Takes one item in; false, with nothing changed, when no slot has room.
    bool AddItem(engine::Ref<ItemData> Item);
    // Clears the equipped mark of slot Index, removes the equipped object and refreshes the views (and
    // the detail panel when Index is the selected slot).
    void Unequip(int Index);
    // Whether slot Index carries the equipped mark.
    bool IsEquiped(int Index) const;
    // Selects a slot that holds an item; an empty or unknown slot is ignored.
    void SelectItem(int Index);
    bool IsOpen() const;
    // Whether the slots together hold at least Quantity of the item.
    bool HasItem(engine::Ref<ItemData> Item, int Quantity) const;

    // Button operations.
    void OnUseButton();
    void OnEquipButton();
    void OnUnequipButton();
    void OnDropButton();
    ENGINE_METHODS(OnUseButton, OnEquipButton, OnUnequipButton, OnDropButton, SelectItem)

    // The first slot of this item with room for one more (below maxStuckingAmount), or none.
    ItemSlot* GetSuckItem(const engine::Ref<ItemData>& Item);
    ItemSlot* GetEmptySlot();
    // Creates the item's drop template at the drop position; the slots are not changed.
    void ThrowItem(const engine::Ref<ItemData>& Item);
    void UpdateUI();
    void ClearSelectedItemWindow();
    // One of the selected item less; the last one also unequips its slot and clears the panel.
    void RemoveSelectedItem();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    ItemSlotUI* view(int Index) const;
    bool hasSelection_ = false;
    bool ammoFitsWeapon(const ItemData& item) const;
};
