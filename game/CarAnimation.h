#pragma once
// Slides its object toward a set position, a tenth of the remaining distance per frame (so the speed
// depends on the frame rate), and puts it back when disabled so that the slide plays again.

#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

class CarAnimation : public engine::ScriptBehaviour {
    ENGINE_CLASS(CarAnimation, engine::ScriptBehaviour)
public:
    engine::Vector3 finalPosition;    // world position to slide to
    engine::Vector3 initialPosition;  // the object's position when the component woke
    ENGINE_FIELDS(finalPosition, initialPosition)

protected:
    void awake() override;
    void update() override;
    void onDisable() override;
};
