/*
 * Gathers the buttons of a scene by inspecting its file, then prints them with their paths,
 * followed by the touch buttons, the stick axes and the forms for keys and mouse buttons. Nothing
 * is written to the output until the scene has been read, so a failure leaves it empty. The touch
 * names come from the layout in use, which therefore has to be installed before the call.
 */
#include "apps/play/control_list.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"

namespace play {

using namespace engine;

namespace {

// Climbs from the object to its root, putting each parent's name in front: Play under Menu under
// Canvas gives "Canvas/Menu/Play".
std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

}  // namespace

bool listControls(const std::string& scenePath, std::FILE* out) {
    struct Entry {
        std::string name, path;
    };
    std::vector<Entry> buttons;
    const bool read = SceneManager::inspectScene(scenePath, [&](GameObject& root) {
        // Copies names and paths as strings, so the printing below does not depend on the
        // inspected objects.
        for (const Ref<Button>& b : root.getComponentsInChildren<Button>(true))
            buttons.push_back({b->gameObject().name(), pathOf(b->gameObject())});
    });
    if (!read) return false;

    std::fprintf(out, "Buttons of %s that \"click\" may name (by name, or by path):\n", scenePath.c_str());
    size_t width = 0;
    for (const Entry& e : buttons) width = std::max(width, e.name.size());
    for (const Entry& e : buttons) {
        // The count includes the entry itself, hence more than 1.
        const bool shared = std::count_if(buttons.begin(), buttons.end(), [&](const Entry& o) { return o.name == e.name; }) > 1;
        std::fprintf(out, "  %-*s  %s%s\n", static_cast<int>(width), e.name.c_str(), e.path.c_str(),
                     shared ? "  (name shared: a click by name reaches the first one shown)" : "");
    }
    if (buttons.empty()) std::fputs("  (none)\n", out);
    std::fputs("A click reaches a button only while it is shown (its panel active) and interactable.\n", out);
    const TouchLayout& layout = TouchControls::layout();
    std::fprintf(out, "Touch buttons that \"press\", \"release\" and \"tap\" may name: %s\n", joined(layout.buttons).c_str());
    std::fprintf(out, "Stick axes that \"axes\" may set, from -1 to 1: %s\n", joined(layout.axes).c_str());
    std::fprintf(out, "Keys are named \"key:NAME\" (key:Space, key:R, key:LeftShift), mouse buttons \"mouse:0\" (left) to "
                      "\"mouse:%d\".\n", kMouseButtonCount - 1);
    return true;
}

}  // namespace play
