#pragma once
// Marks a surface with the impact effects that hits on it show.

#include "engine/runtime/script_behaviour.h"
#include "player/ImpactEffects.h"

class Surface : public engine::ScriptBehaviour {
    ENGINE_CLASS(Surface, engine::ScriptBehaviour)
public:
    engine::Ref<ImpactEffects> ParticalCollections;
    ENGINE_FIELDS(ParticalCollections)
};
