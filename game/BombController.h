#pragma once
// The bomb thrower on the player, beside the armed controller: the touch button "Crouch" throws one of
// the bombs left (3 to start with, never refilled) toward the screen centre. A throw turns the body
// along the camera ray, raises the animator's "Throwing", launches the bomb from the throw point 0.85 s
// after the press with an impulse along the direction taken at the press, and ends 1 s later; while
// it runs `throwing` is set, which the armed and side-view controllers read to hold still, and a
// further press does nothing. The count on screen is refreshed every 0.25 s.

#include <cstdint>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class CombatController;

class BombController : public engine::ScriptBehaviour {
    ENGINE_CLASS(BombController, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> bomb;  // the template: a rigid body and an explosion
    float throwForce = 10;                 // the launch impulse
    engine::Ref<engine::GameObject> trhowPosition;
    bool throwing = false;  // true while a throw runs
    engine::Ref<engine::Animator> animator;
    engine::Ref<CombatController> combatController;
    int32_t currentBomb = 3;  // bombs left
    engine::Ref<engine::Text> current;
    float timer = 0;  // since the count was last shown
    ENGINE_FIELDS_OUT_OF_LINE()

    engine::Routine Throw();

protected:
    void start() override;
    void update() override;
    // A throw cut short by switching the player off leaves nothing raised.
    void onDisable() override;
};
