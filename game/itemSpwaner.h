#pragma once
// Puts a pickup into the level whenever none is left: every 5 s it looks for an active collectItem,
// and when there is none it creates a random template of items at a random point of spwanPoints. So a
// new pickup comes within 5 s of the last one being taken. Without templates or points it reports an
// error at each look and creates nothing.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Transform;
}
class collectItem;

class itemSpwaner : public engine::ScriptBehaviour {
    ENGINE_CLASS(itemSpwaner, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> items;  // pickup templates
    float Timer = 5;                                     // until the next look
    std::vector<engine::Ref<engine::Transform>> spwanPoints;
    engine::Ref<::collectItem> collectItem;              // the pickup found at the last look
    ENGINE_FIELDS_OUT_OF_LINE()

protected:
    void update() override;
};
