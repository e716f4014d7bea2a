/*
 * Forwards the free input functions to the InputSystem of the current Runtime. The system is
 * looked up on each call and no input state is kept here, so results follow whichever Runtime is
 * current. Held, down and up queries share one lookup per control kind and differ only in the Edge
 * they pass.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine::Input {

namespace {
InputSystem& sys() { return Runtime::current().system<InputSystem>(); }
using Edge = InputSystem::Edge;
}  // namespace

float getAxis(std::string_view name) { return sys().axis(name, false); }
float getAxisRaw(std::string_view name) { return sys().axis(name, true); }
bool getButton(std::string_view name) { return sys().button(name, Edge::Held); }
bool getButtonDown(std::string_view name) { return sys().button(name, Edge::Down); }
bool getButtonUp(std::string_view name) { return sys().button(name, Edge::Up); }

bool getKey(KeyCode key) { return sys().key(key, Edge::Held); }
bool getKeyDown(KeyCode key) { return sys().key(key, Edge::Down); }
bool getKeyUp(KeyCode key) { return sys().key(key, Edge::Up); }

bool getMouseButton(int button) { return sys().mouseButton(button, Edge::Held); }
bool getMouseButtonDown(int button) { return sys().mouseButton(button, Edge::Down); }
bool getMouseButtonUp(int button) { return sys().mouseButton(button, Edge::Up); }
Vector3 mousePosition() { return Vector3(sys().mousePosition()); }

void setAxes(std::vector<InputAxis> axes) { sys().setAxes(std::move(axes)); }
void useSettings(const InputSettings& settings) { sys().setAxes(settings.axes); }
const std::vector<InputAxis>& axes() { return sys().axes(); }

void setSource(std::unique_ptr<InputSource> source) { sys().setSource(std::move(source)); }
InputSource* source() { return sys().source(); }
InputDriver& driver() {
    InputSystem& s = sys();
    // The cast also yields null when there is no source, so both that case and a source of another
    // type lead to installing a new driver, which replaces the old source.
    if (auto* d = dynamic_cast<InputDriver*>(s.source())) return *d;
    auto d = std::make_unique<InputDriver>();
    // Taken before the move; moving the unique_ptr leaves the driver at the same address, so the
    // reference stays valid while the system keeps it.
    InputDriver& ref = *d;
    s.setSource(std::move(d));
    return ref;
}

}  // namespace engine::Input
