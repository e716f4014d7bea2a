#pragma once
// The engine's own input: named axes and buttons from the input settings table, keys by key code,
// mouse buttons and the mouse position.
//
//   float h = Input::getAxis("Horizontal");             // smoothed, [-1, 1]
//   if (Input::getButton("Run")) ...
//   if (Input::getButtonDown("Fire1")) ...
//   if (Input::getKeyDown(KeyCode::R)) ...
//   if (Input::getMouseButtonDown(0)) camera->screenPointToRay(Input::mousePosition());
//
// This layer and the touch-controls layer (touch_controls.h) read one input source, sampled once per
// frame in the input phase, before the scripts' update. Down and up edges read true for exactly one
// frame; a press and a release in the same frame read as both, and the control is not held after.
// A name missing from the settings table, or a mouse button outside 0..6, reads 0 or false, with an
// error in the log the first time it is asked for.
//
// Sources: setSource() installs one (an InputTimeline loaded from a file, for example); driver()
// installs and returns a programmatic one for tests. Without a source nothing is ever pressed.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/input_settings.h"
#include "engine/input/input_source.h"
#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

namespace Input {
float getAxis(std::string_view name);
// Without smoothing: -1, 0 or 1 from buttons, the device value (past its dead zone) from a device axis.
float getAxisRaw(std::string_view name);
// Held, gone down this frame, gone up this frame: the entry's positive or alternative positive button.
bool getButton(std::string_view name);
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);

bool getKey(KeyCode key);
bool getKeyDown(KeyCode key);
bool getKeyUp(KeyCode key);

// 0 left, 1 right, 2 middle, up to 6.
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
// Pixels from the bottom-left corner of the screen (z is 0), as camera screen points take them.
Vector3 mousePosition();

// The settings table; replacing it resets the smoothed axis values.
void setAxes(std::vector<InputAxis> axes);
void useSettings(const InputSettings& settings);
const std::vector<InputAxis>& axes();

// The source both layers read from the next input phase on.
void setSource(std::unique_ptr<InputSource> source);
InputSource* source();
// Installs a programmatic source unless one is installed already, and returns it.
InputDriver& driver();
}  // namespace Input

}  // namespace engine
