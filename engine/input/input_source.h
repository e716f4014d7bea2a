#pragma once
// Where input comes from. The input system polls one source per frame, in the frame's input phase,
// and applies what the source reports in order: presses and releases of controls, stick and device
// axis values, the mouse position and clicks on named user-interface buttons. Because events are
// applied in order, a press and a release of the same control in one frame read as both a down and an
// up edge in that frame (and as not held afterwards).
//
// Sources: InputDriver (programmatic, for tests) and InputTimeline (a scripted timeline, usually from
// a data file). A device source can be added later behind the same interface.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

struct InputEvent {
    enum class Type : uint8_t {
        Press,          // a touch button (`name`) or a key or mouse button (`key`) goes down
        Release,        // ... and up
        TouchAxis,      // an on-screen stick axis `name` reads `value` ([-1, 1]) until changed
        DeviceAxis,     // an analogue device axis `name` (for the engine's input settings) reads `value`
        MousePosition,  // the mouse is at `position` (pixels from the bottom-left corner)
        Click,          // a click on the user-interface button whose object has name or path `name`
    };
    Type type = Type::Press;
    std::string name;
    KeyCode key = KeyCode::None;  // Press and Release of a key; None for a touch button
    float value = 0;
    Vector2 position;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends, in order, what happened since the previous poll. `frame` is the frame being sampled
    // (Time::frameCount(): 1 in the first stepped frame).
    virtual void poll(int frame, std::vector<InputEvent>& out) = 0;
};

// A programmatic source: what is queued before a frame is applied in that frame's input phase.
//
//   InputDriver& in = Input::driver();
//   in.tap("Jump");            // down and up in the next frame
//   in.press(KeyCode::R);      // held from the next frame on, until release(KeyCode::R)
//   in.setAxis("Horizontal", 1);
class InputDriver : public InputSource {
public:
    void press(std::string_view touchButton);
    void press(KeyCode key);
    void release(std::string_view touchButton);
    void release(KeyCode key);
    // Press then release in the same frame.
    void tap(std::string_view touchButton);
    void tap(KeyCode key);
    void setAxis(std::string_view touchAxis, float value);
    void setDeviceAxis(std::string_view deviceAxis, float value);
    void moveMouse(Vector2 position);
    void click(std::string_view buttonObject);
    void push(InputEvent event) { queue_.push_back(std::move(event)); }

    void poll(int frame, std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> queue_;
};

}  // namespace engine
