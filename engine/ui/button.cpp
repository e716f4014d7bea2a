#include "engine/ui/button.h"

#include "engine/ui/ui_system.h"

namespace engine {

bool Button::click() {
    if (!isClickable()) return false;
    onClick.invoke();
    return true;
}

// The user-interface system routes scripted clicks; it exists once a button does.
void Button::engineAwake() { Runtime::current().system<UiSystem>(); }

}  // namespace engine
