/*
 * Keeps the garage display, its buttons and the stored choice in step. Showing a car goes through
 * SelectCar, which activates one child and then has UpdateUI pick the play or the buy button;
 * update only refreshes whether the buy button can be pressed. Money and locks are read from the
 * save manager at each use while prices come from this component, so a save manager must be awake
 * before start runs.
 */
#include "game/CarSelection.h"

#include <string>

#include "engine/core/log.h"
#include "game/SaveManager.h"

void CarSelection::start() {
    currentCar = SaveManager::instance()->currentCar;
    SelectCar(currentCar);
}

void CarSelection::SelectCar(int _index) {
    const std::vector<engine::Transform*> cars = transform().children();
    // An index that matches no child hides them all.
    for (size_t k = 0; k < cars.size(); ++k) cars[k]->gameObject().setActive(static_cast<int>(k) == _index);
    UpdateUI();
}

bool CarSelection::unlocked() const {
    const std::vector<bool>& cars = SaveManager::instance()->carsUnlocked;
    return currentCar >= 0 && static_cast<size_t>(currentCar) < cars.size() && cars[static_cast<size_t>(currentCar)];
}

// The pointer leads into carPrices, so it must not be kept across a change of that vector.
const int32_t* CarSelection::price() const {
    if (currentCar < 0 || static_cast<size_t>(currentCar) >= carPrices.size()) return nullptr;
    return &carPrices[static_cast<size_t>(currentCar)];
}

void CarSelection::UpdateUI() {
    if (unlocked()) {
        play->gameObject().setActive(true);
        buy->gameObject().setActive(false);
        return;
    }
    play->gameObject().setActive(false);
    buy->gameObject().setActive(true);
    if (const int32_t* p = price()) {
        priceText->text = std::to_string(*p);
    } else {
        priceText->text.clear();
        engine::Log::warning("The garage has no price for car " + std::to_string(currentCar));
    }
}

void CarSelection::update() {
    if (!buy->gameObject().activeInHierarchy()) return;
    const int32_t* p = price();
    // Evaluated per frame, so money gained elsewhere enables the button without a call to
    // UpdateUI; a car without a price keeps it disabled.
    buy->interactable = p && SaveManager::instance()->money >= *p;
}

void CarSelection::ChangeCar(int _change) {
    const int last = transform().childCount() - 1;
    // The sum saturates, so a huge step cannot overflow before the range tests. Passing an end
    // lands on the opposite end, whatever the overshoot: with 4 cars, 3 + 1 gives 0, 3 + 5 also
    // gives 0, and 0 - 1 gives 3.
    currentCar = savemanager_detail::saturatingAdd(currentCar, _change);
    if (currentCar > last) currentCar = 0;
    else if (currentCar < 0) currentCar = last;
    SaveManager& save = *SaveManager::instance();
    save.currentCar = currentCar;
    save.Save();
    SelectCar(currentCar);
}

void CarSelection::BuyCar() {
    SaveManager& save = *SaveManager::instance();
    const int32_t* p = price();
    const bool listed = currentCar >= 0 && static_cast<size_t>(currentCar) < save.carsUnlocked.size();
    // Tests all conditions itself and does not rely on the button's state. With money 500 and
    // price 300 the purchase goes through and leaves 200.
    if (!listed || unlocked() || !p || save.money < *p) return;
    save.money = savemanager_detail::saturatingSubtract(save.money, *p);
    save.carsUnlocked[static_cast<size_t>(currentCar)] = true;
    save.Save();
    UpdateUI();
}
