// The inventory: stacking, a full inventory, the detail panel and its buttons, equipping, using
// ammunition, dropping, and the window that stops time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/touch_controls.h"
#include "engine/runtime/runtime.h"
#include "player/CombatController.h"
#include "player/ShootingWeapon.h"
#include "tests/player/inventory_rig.h"

using namespace engine;
using inventory_test::InventoryRig;
using Slots = std::vector<std::string>;

namespace {

// The tests act on the rig's inventory through its calls, its slot buttons and the "Inventory"
// key, and compare slots, panel and spawned copies with what is expected. The handlers for use,
// equip, unequip and drop work on the selected slot, so a selection precedes them. Slots, panel
// and button states change within the call and are read at once. Key taps and the removal of
// objects need a frame, so frames() stands between them and their checks.
class InventoryTest : public InventoryRig {};

TEST_F(InventoryTest, StackableItemsFillTheFirstSlotWithRoomThenTheNextEmptyOne) {
    const Ref<ItemData> rounds = item("Rounds", ItemType::Ammo, true, 3);
    // With a maximum of 3, the first three units pile up in slot 0 and the fourth opens slot 1.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(inventory->AddItem(rounds));
    EXPECT_EQ(contents(), (Slots{"Rounds x3", "Rounds x1", "-"}));
    EXPECT_EQ(shownQuantity(0), "3");
    // A single unit shows no number; the count appears for the stack of three.
    EXPECT_EQ(shownQuantity(1), "");
    EXPECT_TRUE(views[0]->_Icon->gameObject().activeSelf());
    EXPECT_FALSE(views[2]->_Icon->gameObject().activeSelf());

    // The first slot with room, wherever a full stack of the same item stands.
    inventory->slots[0].Quantity = 1;
    inventory->slots[1].Quantity = 3;
    // Slot 0 holds 1 and slot 1 is full at 3, so the unit goes to slot 0 and makes it 2, although
    // slot 1 was the last one filled before.
    inventory->AddItem(rounds);
    EXPECT_EQ(contents(), (Slots{"Rounds x2", "Rounds x3", "-"}));
}

TEST_F(InventoryTest, ItemsThatDoNotStackTakeASlotEachAndAFullInventoryRefusesTheNext) {
    // Three ways not to stack: the flag is off although the maximum is 5, the maximum is 1, or the
    // flag is on with a maximum of 0.
    for (const Ref<ItemData>& kind : {item("Flag", ItemType::Equipable, false, 5), item("Coin", ItemType::Ammo, true, 1),
                                      item("Stone", ItemType::Ammo, true, 0)}) {
        // The slots are cleared directly, so that the next kind starts from an empty inventory and
        // the items of the last one are not dropped.
        for (ItemSlot& s : inventory->slots) s = {};
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(inventory->AddItem(kind));
        const std::string one = kind->ItemName + " x1";
        EXPECT_EQ(contents(), (Slots{one, one, one}));
        // A refusal is reported through the return value and leaves the slots as they were.
        EXPECT_FALSE(inventory->AddItem(kind)) << "full";
        EXPECT_EQ(contents(), (Slots{one, one, one}));
    }
    frames(1);
    EXPECT_EQ(copies("Dropped"), 0) << "a refused item is not thrown into the level";
}

TEST_F(InventoryTest, SelectingFillsThePanelAndShowsTheButtonsOfTheKind) {
    const Ref<ItemData> medkit = item("Medkit", ItemType::Consumable);
    ItemData& m = *medkit;
    // Both entries are of the same type, so they write to the same two labels and the later value,
    // 12.5, replaces 10.
    m.Consumable = {{ConsumableType::Health, 10}, {ConsumableType::Health, 12.5f}};
    inventory->AddItem(medkit);
    inventory->AddItem(item("Rounds", ItemType::Ammo));
    inventory->AddItem(item("Lamp", ItemType::Equipable));

    in().tap("Inventory");  // the slot views are clicked in the open window
    frames(1);
    struct Case {
        int slot;
        bool use, equip, unequip;
    };
    // Use belongs to the ammunition and Equip to the equipable that is not equipped yet. The
    // consumable gets neither, and Drop shows for the three kinds alike.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false}};
    for (const Case& c : cases) {
        // The click runs the listener wired by the rig, so the way from button to slot view to
        // selection is covered as well as the panel.
        views[static_cast<size_t>(c.slot)]->_button->click();
        EXPECT_EQ(inventory->_selectedItemIndex, c.slot);
        EXPECT_EQ(shown(inventory->useButton), c.use) << c.slot;
        EXPECT_EQ(shown(inventory->equipButton), c.equip) << c.slot;
        EXPECT_EQ(shown(inventory->unequipButton), c.unequip) << c.slot;
        EXPECT_TRUE(shown(inventory->dropButton)) << c.slot;
    }
    inventory->SelectItem(0);
    EXPECT_EQ(inventory->selectedItemName->text, "Medkit");
    EXPECT_EQ(inventory->selectedItemDescription->text, "About Medkit");
    EXPECT_EQ(inventory->selectedItemStateName->text, "Health");
    EXPECT_EQ(inventory->selectedItemStateValue->text, "12.5") << "the last entry's stat stays";

    // An empty slot, or one that does not exist, changes nothing.
    inventory->slots[2] = {};
    // Slot 2 has just been emptied, 3 is one past the last slot and -1 lies before the first; the
    // selection stays on slot 0 through the three calls.
    for (int index : {2, 3, -1}) inventory->SelectItem(index);
    EXPECT_EQ(inventory->_selectedItemIndex, 0);
    EXPECT_EQ(inventory->selectedItemName->text, "Medkit");
}

TEST_F(InventoryTest, EquippingUnequipsTheSlotEquippedBeforeAndShowsOneEquipObject) {
    inventory->AddItem(item("Lamp", ItemType::Equipable));
    inventory->AddItem(item("Rope", ItemType::Equipable));
    inventory->SelectItem(0);
    inventory->OnEquipButton();
    // The equip object exists as soon as the handler returns, without a frame in between.
    ASSERT_TRUE(equipment->_currentEquip);
    // The hand is at (5, 1, 0) and the template at (0, 0.2, 0.1), so the copy stands at their sum,
    // (5, 1.2, 0.1).
    EXPECT_VEC3_NEAR(equipment->_currentEquip->transform().position(), Vector3(5, 1.2f, 0.1f), 1e-5f)
        << "the template's local placement under the equip parent";
    EXPECT_TRUE(shown(inventory->unequipButton));
    EXPECT_FALSE(shown(inventory->equipButton));

    inventory->SelectItem(1);
    inventory->OnEquipButton();
    // The lamp's equip object is gone only after this frame; then the rope's copy is the one left
    // to count.
    frames(1);
    EXPECT_FALSE(views[0]->Equiped);
    EXPECT_TRUE(views[1]->Equiped);
    EXPECT_EQ(copies("Equipped"), 1);
    EXPECT_EQ(equipment->_currentEquip->name(), "Rope Equip(Clone)");

    inventory->OnUnequipButton();
    frames(1);
    EXPECT_FALSE(views[1]->Equiped);
    EXPECT_EQ(copies("Equipped"), 0);
    EXPECT_TRUE(shown(inventory->equipButton));
}

TEST_F(InventoryTest, DroppingTheLastOfAnEquippedItemUnequipsItEmptiesTheSlotAndThrowsItAtTheDropPosition) {
    // An equipable that stacks lets one slot hold two units, so the first drop leaves one behind
    // and the second empties the slot.
    const Ref<ItemData> lamp = item("Lamp", ItemType::Equipable, true, 5);
    inventory->AddItem(lamp);
    inventory->AddItem(lamp);
    inventory->SelectItem(0);
    inventory->OnEquipButton();

    inventory->OnDropButton();
    frames(1);
    EXPECT_EQ(contents(), (Slots{"Lamp x1", "-", "-"}));
    EXPECT_TRUE(views[0]->Equiped) << "with one left it stays equipped";
    EXPECT_EQ(copies("Equipped"), 1);
    EXPECT_EQ(inventory->selectedItemName->text, "Lamp");

    inventory->OnDropButton();
    frames(1);
    EXPECT_EQ(contents(), (Slots{"-", "-", "-"}));
    EXPECT_FALSE(views[0]->Equiped);
    EXPECT_EQ(copies("Equipped"), 0);
    // Emptying the slot also clears the selection, so the panel goes blank and its buttons hide.
    EXPECT_EQ(inventory->selectedItemName->text, "");
    EXPECT_FALSE(shown(inventory->dropButton));
    EXPECT_EQ(copies("Dropped"), 2);
    for (const Ref<GameObject>& o : GameObject::findGameObjectsWithTag("Dropped")) {
        // The template has the same tag but stands at (100, 0, 0). Its exact name sets it apart
        // from the copies, which lie at the rig's drop position.
        if (o->name() == "Lamp Drop") continue;
        EXPECT_VEC3_NEAR(o->transform().position(), Vector3(0, 0, 2), 1e-5f);
    }

    inventory->OnDropButton();  // nothing selected any more
    frames(1);
    EXPECT_EQ(copies("Dropped"), 2);
}

TEST_F(InventoryTest, AmmunitionGoesToTheGunInHandOnlyWhenEveryEntryFitsIt) {
    GameObject& gunObject = GameObject::create("Pistol");
    // The pistol begins inactive, so the first use finds no gun in hand.
    gunObject.setActive(false);
    ShootingWeapon& gun = gunObject.addComponent<ShootingWeapon>();
    gun.weaponType = ShootingWeapon::type::Gun;
    gun.magazineSize = 10;

    const Ref<ItemData> pistolRounds = item("Pistol Rounds", ItemType::Ammo, true, 5);
    // The amounts of the entries are added together: one use gives 12 + 3 = 15 rounds, taking the
    // gun from 10 to 25 and later from 25 to 40.
    pistolRounds.get()->AmmoData = {{AmmoType::GunAmmo, 12}, {AmmoType::GunAmmo, 3}};
    const Ref<ItemData> mixed = item("Mixed Rounds", ItemType::Ammo);
    // The second entry would fit the pistol. That the gun stays at 25 and does not reach 37 shows
    // that one unfit entry rejects the whole item.
    mixed.get()->AmmoData = {{AmmoType::RifleAmmo, 5}, {AmmoType::GunAmmo, 12}};
    inventory->AddItem(pistolRounds);
    inventory->AddItem(pistolRounds);
    inventory->AddItem(mixed);

    inventory->SelectItem(0);
    inventory->OnUseButton();
    EXPECT_EQ(contents(), (Slots{"Pistol Rounds x2", "Mixed Rounds x1", "-"})) << "no gun: the item stays";

    gunObject.setActive(true);
    frames(1);
    // The refused use left slot 0 selected, so no new selection is needed here.
    inventory->OnUseButton();
    EXPECT_EQ(gun.magazineSize, 25);
    EXPECT_EQ(contents(), (Slots{"Pistol Rounds x1", "Mixed Rounds x1", "-"}));
    EXPECT_EQ(inventory->selectedItemName->text, "Pistol Rounds") << "one left: still selected";

    inventory->SelectItem(1);
    inventory->OnUseButton();
    EXPECT_EQ(gun.magazineSize, 25) << "a rifle entry does not fit the pistol: nothing is added";
    EXPECT_EQ(contents(), (Slots{"Pistol Rounds x1", "Mixed Rounds x1", "-"}));

    inventory->SelectItem(0);
    inventory->OnUseButton();
    EXPECT_EQ(gun.magazineSize, 40);
    // The last unit empties slot 0, and the mixed rounds stay in slot 1: slots do not move up to
    // close a gap.
    EXPECT_EQ(contents(), (Slots{"-", "Mixed Rounds x1", "-"}));
    EXPECT_FALSE(shown(inventory->useButton));
}

TEST_F(InventoryTest, WindowStopsTimeWhileOpenAndClosingAlwaysSetsTimeRunning) {
    std::vector<std::string> events;
    inventory->onOpenInventory.addListener([&] { events.push_back("open"); });
    inventory->onCloseInventory.addListener([&] { events.push_back("close"); });
    EXPECT_FALSE(inventory->IsOpen());
    EXPECT_FALSE(TouchControls::cursorVisible());

    // Closing sets the scale to 1 and does not bring back the earlier value: 0.5 and 0 both end at
    // 1. The round from 0 also shows that the key is handled while time stands still.
    for (const float before : {1.0f, 0.5f, 0.0f}) {
        Time::setTimeScale(before);
        in().tap("Inventory");
        frames(1);
        EXPECT_TRUE(inventory->IsOpen());
        EXPECT_TRUE(inventory->isOpened);
        EXPECT_TRUE(TouchControls::cursorVisible());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        in().tap("Inventory");
        frames(1);
        EXPECT_FALSE(inventory->IsOpen());
        EXPECT_FALSE(TouchControls::cursorVisible());
        EXPECT_EQ(Time::timeScale(), 1.0f) << "opened at " << before;
    }
    // Three rounds give one event per opening and one per closing, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "open", "close", "open", "close"}));
}

TEST_F(InventoryTest, InventoryButtonIsIgnoredWhileTheArmedControllerAttacks) {
    GameObject& playerObject = GameObject::create("Player");
    playerObject.setActive(false);
    // Disabled before the object becomes active, the controller does not run its own frame code,
    // so isAttacking keeps the value set here. Its instance is set all the same, as the assertion
    // below checks.
    playerObject.addComponent<CombatController>().setEnabled(false);
    playerObject.setActive(true);
    ASSERT_TRUE(CombatController::instance);

    CombatController::instance->isAttacking = true;
    in().tap("Inventory");
    frames(1);
    EXPECT_FALSE(inventory->IsOpen()) << "not opened";
    CombatController::instance->isAttacking = false;
    in().tap("Inventory");
    frames(1);
    ASSERT_TRUE(inventory->IsOpen());
    // The flag is raised with the window open, so the same key is now tested for closing.
    CombatController::instance->isAttacking = true;
    in().tap("Inventory");
    frames(1);
    EXPECT_TRUE(inventory->IsOpen()) << "not closed";
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(InventoryTest, HasItemCountsTheItemAcrossItsSlots) {
    const Ref<ItemData> rounds = item("Rounds", ItemType::Ammo, true, 2);
    // With a maximum of 2 the three units lie as 2 and 1 in two slots, so a request for 3 is met
    // only by their sum.
    for (int i = 0; i < 3; ++i) inventory->AddItem(rounds);
    EXPECT_TRUE(inventory->HasItem(rounds, 3));
    EXPECT_FALSE(inventory->HasItem(rounds, 4));
    EXPECT_FALSE(inventory->HasItem(item("Lamp", ItemType::Equipable), 1));
}

}  // namespace
