#pragma once
// A button: a click runs its click event list (listeners set in data, or added at run time) when the
// button is interactable, enabled and on an active object. Scripted input clicks a button by the
// name or path of its object (see input_timeline.cpp); code and tests call click(). On a canvas it
// draws as a rectangle of its colour, or of disabledColor while it is not interactable; its label is
// a text on a child object.

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/math/color.h"

namespace engine {

class Button : public Behaviour {
    ENGINE_CLASS(Button, Behaviour)
public:
    bool interactable = true;
    EventList onClick;
    Color color = Color::white();
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    ENGINE_FIELDS(interactable, onClick, color, disabledColor)

    // Runs onClick when the button can be clicked; returns whether it ran.
    bool click();
    bool isClickable() const { return interactable && isActiveAndEnabled(); }

protected:
    void engineAwake() override;
};

}  // namespace engine
