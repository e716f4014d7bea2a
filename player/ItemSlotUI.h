#pragma once
// The view of one inventory slot: its button selects the slot, its icon shows the item and its label
// the count when above 1. The Equiped mark lives here, not on the slot record, and has no look of its
// own.

#include <cstdint>

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/ItemSlot.h"

class ItemSlotUI : public engine::ScriptBehaviour {
    ENGINE_CLASS(ItemSlotUI, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Button> _button;  // its click is bound in data to OnButtonClicked
    engine::Ref<engine::Image> _Icon;
    engine::Ref<engine::Text> QuantityText;
    ItemSlot _currentSlot;  // what the view shows; no item when cleared. Run-time state.
    int32_t _Index = 0;     // its slot, set by the inventory at start
    bool Equiped = false;
    ENGINE_FIELDS(_button, _Icon, QuantityText, _Index, Equiped)

    void Set(const ItemSlot& slot);
    void ClearSlot();
    // Selects this view's slot in the inventory.
    void OnButtonClicked();
    ENGINE_METHODS(OnButtonClicked)
};
