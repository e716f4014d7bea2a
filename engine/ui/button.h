#pragma once
// A button: a click runs its click event list (listeners set in data, or added at run time) when the
// button is interactable, enabled and on an active object. Scripted input clicks a button by the
// name or path of its object (see input_timeline.cpp); code and tests call click().

#include "engine/core/component.h"
#include "engine/core/events.h"

namespace engine {

class Button : public Behaviour {
    ENGINE_CLASS(Button, Behaviour)
public:
    bool interactable = true;
    EventList onClick;
    ENGINE_FIELDS(interactable, onClick)

    // Runs onClick when the button can be clicked; returns whether it ran.
    bool click();
    bool isClickable() const { return interactable && isActiveAndEnabled(); }

protected:
    void engineAwake() override;
};

}  // namespace engine
