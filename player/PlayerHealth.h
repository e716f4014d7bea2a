#pragma once
// The player's hit points, shown on a bar and capped at their value before the first frame. In the
// first frame with health at or below 0 the player object is replaced by the Ragdoll template (at its
// position, without rotation) and destroyed; nothing else reacts. Health may go below 0 and above the
// cap between frames: damage and healing change it directly, the checks happen in the next frame.

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"

class PlayerHealth : public engine::ScriptBehaviour {
    ENGINE_CLASS(PlayerHealth, engine::ScriptBehaviour)
public:
    float health = 100;
    engine::Ref<engine::Slider> _healthBar;
    // The cap: health before the first frame; also the bar's maximum.
    float _maxHealthSlider = 0;
    engine::Ref<engine::GameObject> Ragdoll;
    bool isDead = false;  // the ragdoll has replaced the player
    ENGINE_FIELDS(health, _healthBar, _maxHealthSlider, Ragdoll, isDead)

    // Subtracts DamageAmount from health, without clamping.
    void TakeDamage(float DamageAmount);

protected:
    void start() override;
    void update() override;
};
