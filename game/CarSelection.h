#pragma once
// The car garage: one child object per car (child k shows car k). The player steps through the cars,
// sees the price of a locked car, buys it when the money covers it, and the choice is saved.

#include <cstdint>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class CarSelection : public engine::ScriptBehaviour {
    ENGINE_CLASS(CarSelection, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Button> previousButton;  // bound by the scene to ChangeCar(-1)
    engine::Ref<engine::Button> nextButton;      // bound by the scene to ChangeCar(+1)
    engine::Ref<engine::Button> play;            // shown for an unlocked car
    engine::Ref<engine::Button> buy;             // shown for a locked car; bound to BuyCar
    engine::Ref<engine::Text> priceText;         // the locked car's price
    std::vector<int32_t> carPrices;              // price of car k at index k
    int32_t currentCar = 0;                      // the car on display
    ENGINE_FIELDS(previousButton, nextButton, play, buy, priceText, carPrices, currentCar)

    // Steps the display by `_change` cars, wrapping around at both ends, and saves the choice (also
    // the choice of a locked car).
    void ChangeCar(int _change);
    // Buys the car on display: only a locked car whose price the money covers; otherwise nothing.
    void BuyCar();
    ENGINE_METHODS(ChangeCar, BuyCar)

protected:
    void start() override;
    void update() override;

private:
    void SelectCar(int _index);
    void UpdateUI();
    // Data of the car on display; a car without an entry counts as locked and without a price.
    bool unlocked() const;
    const int32_t* price() const;
};
