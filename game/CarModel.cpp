/*
 * The saved car index goes from start() to ChooseCarModel(), which checks it against the template
 * list before creating the copy.
 */
#include "game/CarModel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "game/SaveManager.h"

void CarModel::start() { ChooseCarModel(SaveManager::instance()->currentCar); }

void CarModel::ChooseCarModel(int _index) {
    if (carModels.empty()) return;
    // With three models, 0 to 2 pass, while -1 or 3 only logs a warning.
    if (_index < 0 || static_cast<size_t>(_index) >= carModels.size()) {
        engine::Log::warning("CarModel has no model for car " + std::to_string(_index));
        return;
    }
    engine::instantiate(carModels[static_cast<size_t>(_index)], transform().position(), engine::Quaternion::identity(),
                        &transform());
}
