#include "engine/input/touch_controls.h"

#include "engine/input/input_system.h"

namespace engine {

TouchLayout TouchLayout::standard() {
    TouchLayout l;
    l.axes = {"Horizontal", "Vertical"};
    l.buttons = {"Fire1", "Run", "Roll", "Jump", "Drop", "Shoot", "Reload", "Look At", "Pickup", "Inventory", "Crouch", "Pause"};
    return l;
}

namespace TouchControls {

namespace {
InputSystem& sys() { return Runtime::current().system<InputSystem>(); }
using Edge = InputSystem::Edge;
}  // namespace

float getAxisRaw(std::string_view name) { return sys().touchAxis(name, true); }
float getAxis(std::string_view name) { return sys().touchAxis(name, false); }
bool getButton(std::string_view name) { return sys().touchButton(name, Edge::Held); }
bool getButtonDown(std::string_view name) { return sys().touchButton(name, Edge::Down); }
bool getButtonUp(std::string_view name) { return sys().touchButton(name, Edge::Up); }
bool getKeyDown(KeyCode key) { return sys().key(key, Edge::Down); }

void setCursorVisible(bool visible) { sys().cursorVisible = visible; }
bool cursorVisible() { return sys().cursorVisible; }

void setLayout(TouchLayout layout) { sys().setLayout(std::move(layout)); }
const TouchLayout& layout() { return sys().layout(); }

}  // namespace TouchControls
}  // namespace engine
