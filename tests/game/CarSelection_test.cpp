// The garage: stepping through the cars with wrap-around, the buy and play buttons, buying, and the
// saved choice.

#include "game/CarSelection.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/MoneyAdd.h"
#include "game/PlayerData_Storage.h"
#include "game/SaveManager.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Drives the garage through its public calls and its buttons, then compares three views of the
// result: the child objects that are active, the save manager in memory and the record on disk.
// Each test prepares a record and passes it to build, which wires the scene and runs the garage's
// first frame. From then on a change of car or a purchase is checked at once, while whether the
// buy button can be pressed is checked after a further frame.
class CarSelectionTest : public game_test::GameTest {
protected:
    // A save manager that read `file` (none when null), then a garage of four cars priced 0, 0, 120, 300.
    void build(const PlayerData_Storage* file = nullptr) {
        if (file) {
            // A fatal assertion returns from the function it stands in, so it needs a void helper;
            // it ends build, not the test that called it.
            ASSERT_TRUE(kPlayerData_StorageLayout.writeFile(moneyFile(), *file).ok());
        }
        // Created after the file is written, so that the manager finds the record when it loads.
        save = &GameObject::create("Save Manager").addComponent<SaveManager>();
        grants = &GameObject::create("Grants").addComponent<MoneyAdd>();
        // Kept inactive until the children, buttons, text and prices are set, so the garage does
        // not wake half wired.
        GameObject& g = inactive("Garage");
        garage = &g.addComponent<CarSelection>();
        // Creation order makes the child index the car number, which also indexes carPrices and
        // the unlocked flags.
        for (int k = 0; k < 4; ++k) GameObject::create("Car " + std::to_string(k)).transform().setParent(&g.transform());
        garage->play = &GameObject::create("Play").addComponent<Button>();
        garage->buy = &GameObject::create("Buy").addComponent<Button>();
        garage->priceText = &GameObject::create("Price").addComponent<Text>();
        garage->carPrices = {0, 0, 120, 300};
        g.setActive(true);
        frames(1);  // the garage starts
    }
    // Returns the index of the active child, or -1 when none is active. The scan goes on after a
    // hit so that a second active car fails the test.
    int shownCar() const {
        int shown = -1;
        for (int k = 0; k < garage->transform().childCount(); ++k)
            if (garage->transform().getChild(k)->gameObject().activeSelf()) {
                EXPECT_EQ(shown, -1) << "two cars shown";
                shown = k;
            }
        return shown;
    }
    bool playShown() const { return garage->play->gameObject().activeSelf(); }
    bool buyShown() const { return garage->buy->gameObject().activeSelf(); }
    // Reads the file afresh instead of asking the save manager, so a change made in memory but not
    // written shows up as a difference.
    PlayerData_Storage saved() const {
        auto r = kPlayerData_StorageLayout.readFile(moneyFile());
        EXPECT_TRUE(r.ok());
        // After a failed read the expectation has already been recorded; the default record lets
        // the test run on without taking a value from an error.
        return r ? r.value() : PlayerData_Storage{};
    }

    Ref<SaveManager> save;
    Ref<MoneyAdd> grants;
    Ref<CarSelection> garage;
};

TEST_F(CarSelectionTest, StartsOnTheSavedCar) {
    const PlayerData_Storage file{1, 0, std::vector<bool>{true, true, false, false}};
    build(&file);
    EXPECT_EQ(garage->currentCar, 1);
    EXPECT_EQ(shownCar(), 1);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(buyShown());
}

TEST_F(CarSelectionTest, SteppingWrapsAroundAtBothEndsAndSavesTheChoice) {
    const PlayerData_Storage file{3, 0, std::vector<bool>{true, true, false, true}};
    build(&file);
    ASSERT_EQ(shownCar(), 3);
    // With four cars, 3 + 1 wraps to 0, and the step back, 0 - 1, wraps to 3.
    garage->ChangeCar(1);
    EXPECT_EQ(shownCar(), 0);
    EXPECT_EQ(saved().currentCar, 0);
    garage->ChangeCar(-1);
    EXPECT_EQ(shownCar(), 3);
    EXPECT_EQ(save->currentCar, 3);
    EXPECT_EQ(saved().currentCar, 3);
    garage->ChangeCar(-1);  // a locked car is saved as the choice too
    EXPECT_EQ(shownCar(), 2);
    EXPECT_EQ(saved().currentCar, 2);
}

TEST_F(CarSelectionTest, LockedCarShowsItsPriceAndCanBeBoughtOnceTheMoneyCoversIt) {
    const PlayerData_Storage file{1, 100, std::vector<bool>{true, true, false, false}};
    build(&file);
    garage->ChangeCar(1);
    frames(1);
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(playShown());
    EXPECT_EQ(garage->priceText->text, "120");
    // The price of 120 is above the 100 in the record, so the button is disabled and click()
    // reports that nothing was pressed.
    EXPECT_FALSE(garage->buy->interactable);
    EXPECT_FALSE(garage->buy->click());

    // Raises the money from 100 to 200, enough for the price of 120.
    grants->Buy100();
    EXPECT_FALSE(garage->buy->interactable);  // until the garage's next frame
    frames(1);
    EXPECT_TRUE(garage->buy->interactable);

    // Binds the method by name, so the purchase runs through the button's own listener list. It
    // leaves 200 - 120 = 80.
    garage->buy->onClick.persistent.push_back({Ref<Object>(garage.get()), "BuyCar", {}});
    ASSERT_TRUE(garage->buy->click());
    EXPECT_EQ(save->money, 80);
    EXPECT_TRUE(save->carsUnlocked[2]);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(buyShown());
    const PlayerData_Storage after = saved();
    EXPECT_EQ(after.money, 80);
    EXPECT_EQ(after.currentCar, 2);
    EXPECT_EQ(*after.carsUnlocked, (std::vector<bool>{true, true, true, false}));
}

TEST_F(CarSelectionTest, BuyCarBuysOnlyALockedCarTheMoneyCovers) {
    const PlayerData_Storage file{2, 100, std::vector<bool>{true, true, false, false}};
    build(&file);
    // Taken after build, so that whatever startup wrote is already included and the comparison
    // covers just the refused purchase.
    const std::vector<uint8_t> before = game_test::readBytes(moneyFile());
    garage->BuyCar();  // 120 > 100
    EXPECT_EQ(save->money, 100);
    EXPECT_FALSE(save->carsUnlocked[2]);
    EXPECT_EQ(game_test::readBytes(moneyFile()), before);

    garage->ChangeCar(-1);  // car 1, unlocked
    garage->BuyCar();
    EXPECT_EQ(save->money, 100);
    EXPECT_EQ(saved().money, 100);
}

TEST_F(CarSelectionTest, CarWithoutAPriceCannotBeBought) {
    const PlayerData_Storage file{0, 1000, std::vector<bool>{true, true, false, false}};
    build(&file);
    // Two prices for four cars put index 3 past the end of the list. With 1000 in hand, lack of
    // money cannot be the reason for the refusal.
    garage->carPrices = {0, 0};
    garage->ChangeCar(-1);  // car 3: locked, no price
    frames(1);
    EXPECT_TRUE(buyShown());
    EXPECT_EQ(garage->priceText->text, "");
    EXPECT_FALSE(garage->buy->interactable);
    garage->BuyCar();
    EXPECT_EQ(save->money, 1000);
    EXPECT_FALSE(save->carsUnlocked[3]);
    EXPECT_TRUE(log.contains("no price for car 3"));
}

}  // namespace
