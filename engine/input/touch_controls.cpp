/*
 * Passes every call on to the InputSystem of the runtime that is current at that moment; no
 * control state is kept here. The queries differ only in the flag or Edge they hand over, and
 * setters and getters work on the same system.
 */
#include "engine/input/touch_controls.h"

#include "engine/input/input_system.h"

namespace engine {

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
// The asset builds a closed TouchLayout, so installing one ends the open state.
void useLayout(const TouchLayoutAsset& asset) { setLayout(asset.layout()); }
const TouchLayout& layout() { return sys().layout(); }

}  // namespace TouchControls
}  // namespace engine
