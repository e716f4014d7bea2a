#pragma once
// Shows the save manager's money on the text label of its object.

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/text.h"

class MoneyCounter : public engine::ScriptBehaviour {
    ENGINE_CLASS(MoneyCounter, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Text> txt;  // the label on the same object, taken when the component wakes
    ENGINE_FIELDS(txt)

protected:
    void awake() override;
    void update() override;
};
