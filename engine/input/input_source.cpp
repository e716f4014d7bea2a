/*
 * Turns direct calls into events kept in a queue until the next poll, which hands them over in
 * call order. The key and touch-button overloads differ only in which field of the event they
 * fill.
 */
#include "engine/input/input_source.h"

namespace engine {

namespace {
// Leaves `key` at None, which is how the input system tells a touch button from a key.
InputEvent named(InputEvent::Type type, std::string_view name, float value = 0) {
    InputEvent e;
    e.type = type;
    e.name = std::string(name);
    e.value = value;
    return e;
}
InputEvent keyed(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}
}  // namespace

void InputDriver::press(std::string_view touchButton) { push(named(InputEvent::Type::Press, touchButton)); }
void InputDriver::press(KeyCode key) { push(keyed(InputEvent::Type::Press, key)); }
void InputDriver::release(std::string_view touchButton) { push(named(InputEvent::Type::Release, touchButton)); }
void InputDriver::release(KeyCode key) { push(keyed(InputEvent::Type::Release, key)); }
void InputDriver::tap(std::string_view touchButton) {
    // Press goes first: a release of a control that is not held is ignored, and the press would
    // then leave it held.
    press(touchButton);
    release(touchButton);
}
void InputDriver::tap(KeyCode key) {
    press(key);
    release(key);
}
void InputDriver::setAxis(std::string_view touchAxis, float value) {
    push(named(InputEvent::Type::TouchAxis, touchAxis, value));
}
void InputDriver::setDeviceAxis(std::string_view deviceAxis, float value) {
    push(named(InputEvent::Type::DeviceAxis, deviceAxis, value));
}
void InputDriver::moveMouse(Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MousePosition;
    e.position = position;
    push(std::move(e));
}
void InputDriver::click(std::string_view buttonObject) { push(named(InputEvent::Type::Click, buttonObject)); }

void InputDriver::poll(int /*frame*/, std::vector<InputEvent>& out) {
    for (InputEvent& e : queue_) out.push_back(std::move(e));
    // Without this the next poll would deliver the moved-from events again.
    queue_.clear();
}

}  // namespace engine
