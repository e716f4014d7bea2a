/*
 * Construction hooks this system into two others: the input system hands it click targets, and the
 * screen overlays get the canvas painter. Each click searches for its button afresh, so nothing
 * here goes stale when objects change.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/screen_overlays.h"
#include "engine/ui/button.h"
#include "engine/ui/detail/canvas_painter.h"

namespace engine {

UiSystem::UiSystem() : System(-50) {
    Runtime::current().system<InputSystem>().setClickHandler([this](std::string_view target) { return click(target); });
    Runtime::current().system<ScreenOverlays>().add(0, detail::paintCanvases);
}

Ref<Button> UiSystem::findButton(std::string_view target) {
    // A slash selects the path lookup alone; when that yields no usable button, the name search
    // below is not tried.
    if (target.find('/') != std::string_view::npos) {
        if (Ref<GameObject> go = GameObject::find(target))
            for (Ref<Button> b : go->getComponents<Button>())
                if (b->isActiveAndEnabled()) return b;
        return {};
    }
    for (Ref<Button> b : findObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && b->gameObject().name() == target) return b;
    return {};
}

bool UiSystem::click(std::string_view target) {
    Ref<Button> b = findButton(target);
    if (!b) return false;
    // A refused click is only logged, since the result reports whether a button was found.
    if (!b->click())
        Log::info("Input: the click on '" + std::string(target) + "' met a button that is not interactable");
    return true;
}

}  // namespace engine
