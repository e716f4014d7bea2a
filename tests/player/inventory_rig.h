/*
 * Builds a complete inventory scene in code: SetUp wires the slot views, panel, buttons and equip
 * parent into one Inventory and one EquipManager, then runs a frame so that both have started.
 * item() supplies kinds to put into it, and the game code clones their templates when something is
 * dropped or equipped. The helpers turn the result into plain values: contents() for the slots,
 * copies() for the clones, shown() for the buttons.
 */
#pragma once
// An inventory of three slot views in a window with its detail panel and buttons, and an equipment
// manager whose equip parent is a "Hand" at (5, 1, 0). Items are made in code; their drop and equip
// templates are active objects tagged "Dropped" and "Equipped", so their copies can be counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/EquipManager.h"
#include "player/Inventory.h"
#include "player/ItemSlotUI.h"
#include "tests/support/engine_test.h"

namespace inventory_test {

// A derived fixture with its own SetUp has to call this one first, since the Refs below are empty
// until it has run.
class InventoryRig : public testing_support::EngineTest {
protected:
    void SetUp() override {
        using namespace engine;
        GameObject& root = GameObject::create("Inventory");
        // The whole tree hangs under an inactive root while it is wired, so the components do not
        // start with half of their fields set.
        root.setActive(false);
        GameObject& windowObject = child(root, "Window");
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = child(windowObject, "Slot " + std::to_string(i + 1));
            ItemSlotUI& view = slot.addComponent<ItemSlotUI>();
            view._button = Ref<Button>(&slot.addComponent<Button>());
            view._Icon = Ref<Image>(&child(slot, "Icon").addComponent<Image>());
            view.QuantityText = Ref<Text>(&child(slot, "Quantity").addComponent<Text>());
            // The listener outlives this loop pass, so it captures a Ref by value and not the
            // local reference `view`.
            const Ref<ItemSlotUI> self(&view);
            view._button->onClick.addListener([self] { self->OnButtonClicked(); });
            views.emplace_back(&view);
        }
        Inventory& inv = root.addComponent<Inventory>();
        // The order of the views is the order of the slots: views[0] shows slots[0], which the
        // tests rely on when they index both.
        inv.UISlots = views;
        inv.inventoryWindow = Ref<GameObject>(&windowObject);
        inv.selectedItemName = label(windowObject, "Name");
        inv.selectedItemDescription = label(windowObject, "Description");
        inv.selectedItemStateName = label(windowObject, "Stat Name");
        inv.selectedItemStateValue = label(windowObject, "Stat Value");
        // These four are bare objects without a Button; tests call the handlers directly and look
        // at the active state.
        inv.useButton = Ref<GameObject>(&child(windowObject, "Use"));
        inv.dropButton = Ref<GameObject>(&child(windowObject, "Drop"));
        inv.equipButton = Ref<GameObject>(&child(windowObject, "Equip"));
        inv.unequipButton = Ref<GameObject>(&child(windowObject, "Unequip"));
        GameObject& drop = GameObject::create("Drop Position");
        drop.transform().setPosition({0, 0, 2});
        inv.dropPosition = Ref<Transform>(&drop.transform());
        EquipManager& equip = root.addComponent<EquipManager>();
        GameObject& hand = GameObject::create("Hand");
        hand.transform().setPosition({5, 1, 0});
        equip._equipParent = Ref<Transform>(&hand.transform());
        inventory = Ref<Inventory>(&inv);
        equipment = Ref<EquipManager>(&equip);
        root.setActive(true);
        frames(1);
    }

    static engine::GameObject& child(engine::GameObject& parent, const std::string& name) {
        // The parent is set before the caller adds a component, so under the inactive root the
        // component lands on an object that is already inactive in the hierarchy.
        engine::GameObject& o = engine::GameObject::create(name);
        o.transform().setParent(&parent.transform(), false);
        return o;
    }
    static engine::Ref<engine::Text> label(engine::GameObject& parent, const std::string& name) {
        return engine::Ref<engine::Text>(&child(parent, name).addComponent<engine::Text>());
    }

    // An item kind; its templates sit far away, tagged for counting their copies.
    engine::Ref<ItemData> item(const std::string& name, ItemType type, bool stacks = false, int maxStack = 0) {
        using namespace engine;
        ItemData& d = AssetStore::create<ItemData>();
        d.ItemName = name;
        d.ItemDescription = "About " + name;
        d.itemType = type;
        // With the defaults, false and 0, a unit takes a slot of its own. Sharing a slot needs
        // both the flag and a maximum above 1.
        d.canStuck = stacks;
        d.maxStuckingAmount = maxStack;
        GameObject& dropped = GameObject::create(name + " Drop");
        dropped.setTag("Dropped");
        dropped.transform().setPosition({100, 0, 0});
        d.dropTemplate = Ref<GameObject>(&dropped);
        GameObject& equipped = GameObject::create(name + " Equip");
        equipped.setTag("Equipped");
        equipped.transform().setPosition({0, 0.2f, 0.1f});
        d._equipTemplate = Ref<GameObject>(&equipped);
        return Ref<ItemData>(&d);
    }
    // Copies of the templates in the scene (the templates themselves not counted).
    static int copies(const char* tag) {
        // The "(Clone)" in the name tells "Rope Equip(Clone)" from its template "Rope Equip",
        // which carries the same tag. A destroyed copy may be counted until its frame ends, so
        // tests run a frame before they count after a removal.
        int n = 0;
        for (const auto& o : engine::GameObject::findGameObjectsWithTag(tag))
            if (o->name().find("(Clone)") != std::string::npos) ++n;
        return n;
    }

    // The item and count of each slot, as "Name xN" or "-".
    std::vector<std::string> contents() const {
        std::vector<std::string> out;
        // A slot without an item reads "-" whatever its quantity says.
        for (const ItemSlot& s : inventory->slots)
            out.push_back(s.Item ? s.Item->ItemName + " x" + std::to_string(s.Quantity) : "-");
        return out;
    }
    std::string shownQuantity(int slot) const { return views[static_cast<size_t>(slot)]->QuantityText->text; }
    // An empty Ref counts as not shown. activeSelf() is the object's own flag, so a button can
    // count as shown while the window around it is closed.
    bool shown(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }
    engine::InputDriver& in() { return engine::Input::driver(); }

    std::vector<engine::Ref<ItemSlotUI>> views;
    engine::Ref<Inventory> inventory;
    engine::Ref<EquipManager> equipment;
};

}  // namespace inventory_test
