#pragma once
// Keeps its object above and behind the player: 1.8 units along the player's up axis and 1.3 units
// toward world -z, whatever the player's heading. It leaves its parent before the first frame, and
// stays where it is in frames without a player.

#include "engine/runtime/script_behaviour.h"

class transformPosition : public engine::ScriptBehaviour {
    ENGINE_CLASS(transformPosition, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Transform> Player;
    ENGINE_FIELDS(Player)

protected:
    void start() override;
    void update() override;
};
