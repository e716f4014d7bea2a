/*
 * Keeps two parallel lists in step: slots holds the records, UISlots the views, and one index
 * means the same slot in both. Changes are made to the records and reach the screen through
 * UpdateUI, while the equipped mark exists on the view alone. The use, equip and drop buttons work
 * on the selection, which is _selectedItemIndex together with hasSelection_, so they do nothing
 * until SelectItem has accepted a filled slot.
 */
#include "player/Inventory.h"

#include <charconv>

#include "engine/core/transform.h"
#include "engine/input/touch_controls.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/text.h"
#include "player/CombatController.h"
#include "player/EquipManager.h"
#include "player/ItemSlotUI.h"
#include "player/ShootingWeapon.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(Inventory, UISlots, slots, inventoryWindow, dropPosition, _selectedItemIndex, selectedItemName,
                     selectedItemDescription, selectedItemStateName, selectedItemStateValue, useButton, dropButton,
                     equipButton, unequipButton, _currentEquipIndex, onOpenInventory, onCloseInventory, weapon,
                     isOpened)

Ref<Inventory> Inventory::instance;

namespace {
void setText(const Ref<Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}

void show(const Ref<GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// The shortest text that reads back as the same float ("50", "12.5").
std::string numberText(float value) {
    // The shortest form of a float needs far fewer than 32 characters, so the conversion cannot
    // run out of room. to_chars writes no terminating null, which is why the string ends at r.ptr.
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string enumName(ConsumableType type) {
    const auto index = static_cast<size_t>(type);
    // A negative value turns into a huge size_t and fails this test too. With the single name in
    // the table, 0 gives "Health" and 5 falls back to "5".
    if (index < EnumNames<ConsumableType>::count) return std::string(EnumNames<ConsumableType>::names[index]);
    return std::to_string(static_cast<int32_t>(type));
}
}  // namespace

void Inventory::awake() {
    instance = Ref<Inventory>(this);
    TouchControls::setCursorVisible(false);
}

void Inventory::start() {
    show(inventoryWindow, false);
    slots.assign(UISlots.size(), ItemSlot{});
    for (size_t i = 0; i < UISlots.size(); ++i) {
        if (!UISlots[i]) continue;
        // The view hands this number back to SelectItem when clicked. A null entry in UISlots
        // still uses up its index, so the views after it keep matching their records.
        UISlots[i]->_Index = static_cast<int32_t>(i);
        UISlots[i]->ClearSlot();
    }
    ClearSelectedItemWindow();
}

void Inventory::update() {
    const bool attacking = CombatController::instance && CombatController::instance->isAttacking;
    if (!attacking && TouchControls::getButtonDown("Inventory")) {
        // The window's state before the toggle decides everything below: if it was open, the
        // cursor is hidden, time runs at scale 1 and onCloseInventory fires.
        const bool open = inventoryWindow && inventoryWindow->activeSelf();
        isOpened = !open;
        show(inventoryWindow, !open);
        TouchControls::setCursorVisible(!open);
        Time::setTimeScale(open ? 1.0f : 0.0f);
        if (open) onCloseInventory.invoke();
        else onOpenInventory.invoke();
    }
    // Refreshed whether or not the button went down, so OnUseButton works with the gun found by
    // the latest update; it must still allow for null.
    weapon = findObjectOfType<ShootingWeapon>();
}

ItemSlotUI* Inventory::view(int Index) const {
    if (Index < 0 || static_cast<size_t>(Index) >= UISlots.size()) return nullptr;
    return UISlots[static_cast<size_t>(Index)].get();
}

ItemSlot* Inventory::_selectedItem() {
    // The flag is needed because 0 is both the default index and a real slot, so the index alone
    // cannot say that nothing is selected.
    if (!hasSelection_ || _selectedItemIndex < 0 || static_cast<size_t>(_selectedItemIndex) >= slots.size())
        return nullptr;
    return &slots[static_cast<size_t>(_selectedItemIndex)];
}

bool Inventory::AddItem(Ref<ItemData> Item) {
    if (!Item) return false;
    // When no stack has room, the item falls through to an empty slot. With maxStuckingAmount 3,
    // three adds fill one slot to 3 and the fourth starts a second slot at 1.
    if (Item->canStuck) {
        if (ItemSlot* stack = GetSuckItem(Item)) {
            ++stack->Quantity;
            UpdateUI();
            return true;
        }
    }
    ItemSlot* empty = GetEmptySlot();
    if (!empty) return false;
    empty->Item = Item;
    empty->Quantity = 1;
    UpdateUI();
    return true;
}

ItemSlot* Inventory::GetSuckItem(const Ref<ItemData>& Item) {
    for (ItemSlot& slot : slots)
        if (slot.Item && slot.Item == Item && slot.Quantity < Item->maxStuckingAmount) return &slot;
    return nullptr;
}

ItemSlot* Inventory::GetEmptySlot() {
    for (ItemSlot& slot : slots)
        if (!slot.Item) return &slot;
    return nullptr;
}

void Inventory::ThrowItem(const Ref<ItemData>& Item) {
    if (!Item) return;
    instantiate(Item->dropTemplate, dropPosition->position(), Quaternion::identity());
}

// Set and ClearSlot leave the Equiped mark alone, so a refresh never changes what counts as
// equipped; callers that empty an equipped slot have to unequip it themselves.
void Inventory::UpdateUI() {
    for (size_t i = 0; i < UISlots.size() && i < slots.size(); ++i) {
        if (!UISlots[i]) continue;
        if (slots[i].Item) UISlots[i]->Set(slots[i]);
        else UISlots[i]->ClearSlot();
    }
}

void Inventory::SelectItem(int Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= slots.size()) return;
    const ItemSlot& slot = slots[static_cast<size_t>(Index)];
    if (!slot.Item) return;
    hasSelection_ = true;
    _selectedItemIndex = Index;
    const ItemData& item = *slot.Item;
    setText(selectedItemName, item.ItemName);
    setText(selectedItemDescription, item.ItemDescription);
    // Emptied first, because an item without Consumable entries would otherwise show the stat of
    // the item selected before it.
    setText(selectedItemStateName, {});
    setText(selectedItemStateValue, {});
    for (const ItemConsumableData& entry : item.Consumable) {
        setText(selectedItemStateName, enumName(entry.Type));
        setText(selectedItemStateValue, numberText(entry.Value));
    }
    // The buttons depend on the mark as it is now, so code that changes the mark of the selected
    // slot calls SelectItem again to swap equip and unequip.
    const bool equiped = IsEquiped(Index);
    show(useButton, item.itemType == ItemType::Ammo);
    show(equipButton, item.itemType == ItemType::Equipable && !equiped);
    show(unequipButton, item.itemType == ItemType::Equipable && equiped);
    show(dropButton, true);
}

void Inventory::ClearSelectedItemWindow() {
    // _selectedItemIndex keeps its old value; this flag alone makes it invalid for _selectedItem.
    hasSelection_ = false;
    setText(selectedItemName, {});
    setText(selectedItemDescription, {});
    setText(selectedItemStateName, {});
    setText(selectedItemStateValue, {});
    show(dropButton, false);
    show(useButton, false);
    show(unequipButton, false);
    show(equipButton, false);
}

// Needs a non-null weapon, which OnUseButton tests first. The two enums are separate types matched
// by number: GunAmmo is 2 and fits only a weaponType of value 2. An item with entries of two kinds
// fits no gun, and one with no entries fits any.
bool Inventory::ammoFitsWeapon(const ItemData& item) const {
    for (const ItemAmmoData& entry : item.AmmoData)
        if (static_cast<int32_t>(entry.ammoType) != static_cast<int32_t>(weapon->weaponType)) return false;
    return true;
}

void Inventory::OnUseButton() {
    const ItemSlot* selected = _selectedItem();
    if (!selected || !selected->Item) return;
    const ItemData& item = *selected->Item;
    if (item.itemType == ItemType::Ammo) {
        // All or nothing: a gun of another kind gets none of it and the item stays.
        if (!weapon || !ammoFitsWeapon(item)) return;
        for (const ItemAmmoData& entry : item.AmmoData) weapon->FillMagazine(entry.Amount);
    }
    RemoveSelectedItem();
}

void Inventory::RemoveSelectedItem() {
    ItemSlot* selected = _selectedItem();
    if (!selected) return;
    --selected->Quantity;
    if (selected->Quantity <= 0) {
        // Unequip has to run before the panel is cleared: while the slot still holds its item, it
        // calls SelectItem, which would fill the panel and set the selection again.
        if (IsEquiped(_selectedItemIndex)) Unequip(_selectedItemIndex);
        selected->Item = {};
        selected->Quantity = 0;
        ClearSelectedItemWindow();
    }
    UpdateUI();
}

void Inventory::OnEquipButton() {
    const ItemSlot* selected = _selectedItem();
    if (!selected || !selected->Item) return;
    // The mark is tested because _currentEquipIndex is 0 even before anything was equipped. The
    // old mark goes before the new one is set; in the other order, equipping the same slot twice
    // would leave it unmarked.
    if (IsEquiped(_currentEquipIndex)) Unequip(_currentEquipIndex);
    if (ItemSlotUI* v = view(_selectedItemIndex)) v->Equiped = true;
    _currentEquipIndex = _selectedItemIndex;
    if (EquipManager::instance) EquipManager::instance->Equip(selected->Item);
    UpdateUI();
    SelectItem(_selectedItemIndex);
}

void Inventory::OnUnequipButton() { Unequip(_selectedItemIndex); }

void Inventory::Unequip(int Index) {
    if (ItemSlotUI* v = view(Index)) v->Equiped = false;
    if (EquipManager::instance) EquipManager::instance->Unequip();
    UpdateUI();
    if (Index == _selectedItemIndex) SelectItem(Index);
}

bool Inventory::IsEquiped(int Index) const {
    const ItemSlotUI* v = view(Index);
    return v && v->Equiped;
}

void Inventory::OnDropButton() {
    const ItemSlot* selected = _selectedItem();
    if (!selected || !selected->Item) return;
    // Thrown before removal, since selected points into slots and taking the last one empties its
    // Item.
    ThrowItem(selected->Item);
    RemoveSelectedItem();
}

bool Inventory::IsOpen() const { return inventoryWindow && inventoryWindow->activeSelf(); }

bool Inventory::HasItem(Ref<ItemData> Item, int Quantity) const {
    // Summed in 64 bits so that large counts cannot overflow. Stacks of 3 and 2 satisfy a Quantity
    // of 5 but not 6; a null Item counts as 0 held.
    int64_t held = 0;
    for (const ItemSlot& slot : slots)
        if (Item && slot.Item == Item) held += slot.Quantity;
    return held >= Quantity;
}
