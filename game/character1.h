#pragma once
// The stats display: every frame its sliders and text show the values of its stats asset.

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ability.h"

class character1 : public engine::ScriptBehaviour {
    ENGINE_CLASS(character1, engine::ScriptBehaviour)
public:
    engine::Ref<::ability> ability;
    engine::Ref<engine::Slider> _health;
    engine::Ref<engine::Slider> _WeaponDamage;
    engine::Ref<engine::Text> _bombs;
    engine::Ref<engine::Slider> _BombsDamage;
    engine::Ref<engine::Slider> Currency;
    ENGINE_FIELDS(ability, _health, _WeaponDamage, _bombs, _BombsDamage, Currency)

protected:
    void update() override;
};
