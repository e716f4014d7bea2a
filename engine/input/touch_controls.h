#pragma once
// The touch-controls layer: on-screen sticks and buttons, queried by name. Game scripts read the
// player's controls here:
//
//   float h = TouchControls::getAxisRaw("Horizontal");
//   if (TouchControls::getButton("Run")) ...            // held
//   if (TouchControls::getButtonDown("Jump")) ...       // went down this frame
//   if (TouchControls::getKeyDown(KeyCode::C)) ...
//   TouchControls::setCursorVisible(false);
//
// Values are sampled once per frame in the input phase (before the scripts' update) from the one
// input source (see input.h), so every query in a frame sees the same state. A down or up edge reads
// true for exactly one frame; a button pressed and released in one frame reads down and up in that
// frame and not held.
//
// Until a layout is installed the layer is open: every name the source presses or sets is a control,
// and a name never used reads 0 or false. Once the game installs its layout (a TouchLayoutAsset from
// its data), a name that is not in it reads 0 or false with an error in the log the first time it is
// asked for, and the source's events for it are ignored with a warning.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/input/key_code.h"

namespace engine {

// The on-screen controls: stick axes and buttons by name, and how the smoothed axis follows them.
struct TouchLayout {
    std::vector<std::string> axes;
    std::vector<std::string> buttons;
    // getAxis moves toward the raw value at `sensitivity` units per second (unscaled time) and back
    // toward 0 at `gravity`.
    float sensitivity = 3;
    float gravity = 3;
    // Open: any name is a control (see above). A layout from data is closed.
    bool open = true;
};

// The on-screen controls as a data asset: {"type": "TouchLayoutAsset", "fields": {"axes": [...],
// "buttons": [...], "sensitivity": 3, "gravity": 3}}.
class TouchLayoutAsset : public DataAsset {
    ENGINE_CLASS(TouchLayoutAsset, DataAsset)
public:
    std::vector<std::string> axes;
    std::vector<std::string> buttons;
    float sensitivity = 3;
    float gravity = 3;
    ENGINE_FIELDS(axes, buttons, sensitivity, gravity)

    TouchLayout layout() const { return {axes, buttons, sensitivity, gravity, false}; }
};

namespace TouchControls {
// Axes: a stick axis in [-1, 1]; a button name reads 1 while held, 0 otherwise.
float getAxisRaw(std::string_view name);
// The raw value smoothed over time (see TouchLayout).
float getAxis(std::string_view name);
bool getButton(std::string_view name);
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);
// The same keys as the engine's own input reads.
bool getKeyDown(KeyCode key);

// The cursor over the touch controls; shown at start.
void setCursorVisible(bool visible);
bool cursorVisible();

// Replaces the layout (and resets the state of every control); open until then.
void setLayout(TouchLayout layout);
void useLayout(const TouchLayoutAsset& asset);
const TouchLayout& layout();
}  // namespace TouchControls

}  // namespace engine
