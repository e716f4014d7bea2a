#pragma once
// The user interface's part of the frame: it routes the clicks of the input source (scripted clicks
// on named buttons) to the buttons, in the input phase before the scripts' update, and paints the
// canvases over captures of the screen.

#include <string_view>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"

namespace engine {

class Button;

class UiSystem : public System {
public:
    UiSystem();
    // The clickable button of an object name or path ("Canvas/Menu/Play"): an active, enabled button
    // on an object with that name (the first in creation order), or on the object at that path.
    static Ref<Button> findButton(std::string_view target);
    // Clicks the named button; false when no active, enabled button has that name. A button that is
    // not interactable counts as found, and the click does nothing.
    bool click(std::string_view target);
};

}  // namespace engine
