// Pickups offered by the interaction manager: the reach, which pickup is prompted, taking it into the
// inventory once, a full inventory, and the spin of a pickup.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "player/InteractionManager.h"
#include "player/ItemObject.h"
#include "tests/player/inventory_rig.h"

using namespace engine;
using inventory_test::InventoryRig;
using Vornex::ItemObject;

namespace {

// The tests put tagged pickups into the scene, start a manager among them, then step frames by
// hand and judge the outcome from the prompt and the inventory's slots. The manager gathers its
// pickups as it starts, so an object has to come from pickup() before manager() runs to be
// offered. A tap queued through in() is acted on during the next frames() call. `prompt` is handed
// to the manager, which writes it, and is read back by promptShown().
class InteractionManagerTest : public InventoryRig {
protected:
    void SetUp() override {
        InventoryRig::SetUp();
        prompt = Ref<Text>(&GameObject::create("Prompt").addComponent<Text>());
    }

    // A pickup tagged "Item" at `position`.
    GameObject& pickup(const std::string& name, Vector3 position) {
        GameObject& o = GameObject::create(name);
        o.setTag("Item");
        o.transform().setPosition(position);
        o.addComponent<ItemObject>().Item = item(name, ItemType::Consumable);
        return o;
    }
    // The manager at the origin; it lists the pickups present now, before its first frame.
    InteractionManager& manager() {
        GameObject& o = GameObject::create("Player");
        // The object stays inactive until its prompt is assigned, so the first frame, run below,
        // finds the text already set.
        o.setActive(false);
        InteractionManager& m = o.addComponent<InteractionManager>();
        m.prompText = prompt;
        o.setActive(true);
        frames(1);
        return m;
    }
    // Visibility and text are folded into one string, so text left over in a hidden prompt cannot
    // pass for an offer.
    std::string promptShown() const { return prompt->gameObject().activeSelf() ? prompt->text : "(hidden)"; }

    Ref<Text> prompt;
};

TEST_F(InteractionManagerTest, TheLastPickupInReachIsPromptedWhateverTheDistances) {
    pickup("Medkit", {0, 0, 1.3f});
    pickup("Bandage", {0.5f, 0, 0});
    pickup("Far Rope", {0, 0, 1.31f});
    GameObject& plain = GameObject::create("Tagged Rock");  // nothing to act on
    plain.setTag("Item");
    InteractionManager& m = manager();
    // The list holds the rope beyond the reach and the rock without an ItemObject too; they are
    // passed over when the prompt is chosen.
    EXPECT_EQ(m.items.size(), 4u);
    EXPECT_EQ(promptShown(), "<b>[E]</b> PICKUP Bandage");
    // `text` keeps the markup, while displayedText() gives it without the tags.
    EXPECT_EQ(prompt->displayedText(), "[E] PICKUP Bandage");

    destroy(*GameObject::find("Bandage"));
    // A destroyed object goes at the end of a frame, so the second frame is the one that finds it
    // gone.
    frames(2);
    EXPECT_EQ(promptShown(), "<b>[E]</b> PICKUP Medkit") << "exactly at the reach; a gone pickup is skipped";

    destroy(*GameObject::find("Medkit"));
    frames(2);
    EXPECT_EQ(promptShown(), "(hidden)");
    EXPECT_FALSE(m._currentInteractbleObject);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(InteractionManagerTest, PickupGoesIntoTheInventoryOnceAndLeavesTheLevel) {
    const Ref<GameObject> medkit(&pickup("Medkit", {0, 0, 1}));
    // At 20 units it is far out of reach, so the key press takes the medkit alone and this one is
    // left for the direct calls below.
    const Ref<GameObject> bandage(&pickup("Bandage", {20, 0, 0}));
    manager();
    in().tap("Pickup");
    frames(1);
    EXPECT_EQ(contents(), (std::vector<std::string>{"Medkit x1", "-", "-"}));
    EXPECT_FALSE(medkit) << "gone at the end of the frame it was taken in";
    frames(1);
    EXPECT_EQ(promptShown(), "(hidden)");

    // Until it is gone, asking again takes nothing.
    ItemObject& second = *bandage->getComponent<ItemObject>();
    second.OnInteract();
    second.OnInteract();
    EXPECT_EQ(contents(), (std::vector<std::string>{"Medkit x1", "Bandage x1", "-"}));
    // Both calls ran within one frame and the object still exists, so the second call had to be
    // refused by the pickup itself.
    ASSERT_TRUE(bandage);
    frames(1);
    EXPECT_FALSE(bandage);
}

TEST_F(InteractionManagerTest, PickupStaysInTheLevelWhenTheInventoryIsFull) {
    // item() makes kinds that do not stack by default, so three stones fill the three slots.
    for (int i = 0; i < 3; ++i) inventory->AddItem(item("Stone", ItemType::Ammo));
    const Ref<GameObject> medkit(&pickup("Medkit", {0, 0, 1}));
    manager();
    in().tap("Pickup");
    frames(2);
    EXPECT_TRUE(medkit);
    EXPECT_EQ(promptShown(), "<b>[E]</b> PICKUP Medkit");
    EXPECT_EQ(contents(), (std::vector<std::string>{"Stone x1", "Stone x1", "Stone x1"}));
    EXPECT_EQ(copies("Dropped"), 0);

    // Clearing slot 0 directly makes room, and the next press puts the medkit there, ahead of the
    // two stones.
    inventory->slots[0] = {};
    in().tap("Pickup");
    frames(2);
    EXPECT_FALSE(medkit);
    EXPECT_EQ(contents(), (std::vector<std::string>{"Medkit x1", "Stone x1", "Stone x1"}));
}

TEST_F(InteractionManagerTest, PickupsMadeAfterTheStartAreNotOffered) {
    manager();
    pickup("Medkit", {0, 0, 1});
    frames(2);
    EXPECT_EQ(promptShown(), "(hidden)");
    in().tap("Pickup");
    frames(1);
    EXPECT_EQ(contents(), (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(InteractionManagerTest, SpinningPickupTurnsByItsAnglesEveryFrame) {
    ItemObject& spinner = *pickup("Coin", {9, 0, 9}).getComponent<ItemObject>();
    spinner.canRotate = true;
    // The angles are added whole in a frame, not scaled by its duration: 90 degrees after one
    // frame, 180 after two.
    spinner.rotateAroundAxis = {0, 90, 0};
    frames(1);
    EXPECT_QUAT_NEAR(spinner.transform().rotation(), Quaternion::euler(0, 90, 0), 1e-3f);
    frames(1);
    EXPECT_QUAT_NEAR(spinner.transform().rotation(), Quaternion::euler(0, 180, 0), 1e-3f);
}

}  // namespace
