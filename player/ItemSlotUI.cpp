/*
 * Copies a slot record into the widgets and sends clicks back as an index. Because the view holds
 * a copy, a changed record shows only after the next Set or ClearSlot.
 */
#include "player/ItemSlotUI.h"

#include <string>

#include "player/Inventory.h"

using namespace engine;

void ItemSlotUI::Set(const ItemSlot& slot) {
    _currentSlot = slot;
    if (_Icon) {
        _Icon->sprite = slot.Item ? slot.Item->itemIcon : Ref<Sprite>();
        _Icon->gameObject().setActive(true);
    }
    // A count of 1 leaves the label empty; 3 shows "3".
    if (QuantityText) QuantityText->text = slot.Quantity > 1 ? std::to_string(slot.Quantity) : std::string();
}

void ItemSlotUI::ClearSlot() {
    _currentSlot = {};
    if (_Icon) _Icon->gameObject().setActive(false);
    if (QuantityText) QuantityText->text.clear();
}

void ItemSlotUI::OnButtonClicked() {
    if (Inventory::instance) Inventory::instance->SelectItem(_Index);
}
