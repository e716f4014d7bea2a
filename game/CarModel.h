#pragma once
// Shows the chosen car: creates a copy of its model template where this object stands.

#include <vector>

#include "engine/runtime/script_behaviour.h"

class CarModel : public engine::ScriptBehaviour {
    ENGINE_CLASS(CarModel, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> carModels;  // model template of car k at index k
    ENGINE_FIELDS(carModels)

protected:
    // Reads the save manager's chosen car once every object of the scene has woken, so a save manager
    // of the same scene has read its file whatever the order of wakes.
    void start() override;

private:
    void ChooseCarModel(int _index);
};
