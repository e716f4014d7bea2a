#pragma once
// The input settings table of the engine's own input: named axes and buttons and the keys, mouse
// buttons and device axes behind them. Several entries may share a name; the name then reads the
// entry with the strongest value (axes) or any entry (buttons).
//
// As a data asset file:
//   { "type": "InputSettings", "fields": { "axes": [
//       { "name": "Fire1", "positiveButton": "LeftControl", "altPositiveButton": "Mouse0" },
//       { "name": "Horizontal", "negativeButton": "LeftArrow", "positiveButton": "RightArrow",
//         "deviceAxis": "X" } ] } }

#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputAxis {
    std::string name;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    // An analogue axis of the input source (see InputEvent::DeviceAxis); empty for none. Device
    // values are not smoothed.
    std::string deviceAxis;
    // Smoothing of the button-driven value, in units per second of unscaled time: toward the held
    // direction at `sensitivity`, back to 0 at `gravity`. With `snap`, reversing starts from 0.
    float gravity = 3;
    float sensitivity = 3;
    bool snap = true;
    // Device values of a smaller magnitude read as 0.
    float dead = 0.001f;
    bool invert = false;
};
ENGINE_RECORD_FIELDS(InputAxis, name, negativeButton, positiveButton, altNegativeButton, altPositiveButton, deviceAxis,
                     gravity, sensitivity, snap, dead, invert)

class InputSettings : public DataAsset {
    ENGINE_CLASS(InputSettings, DataAsset)
public:
    std::vector<InputAxis> axes;
    ENGINE_FIELDS(axes)

    // The table used until one is set: "Horizontal" (arrows, A/D, device axis "X"), "Vertical"
    // (arrows, S/W, device axis "Y"), "Fire1" (left control, left mouse button), "Fire2" (left alt,
    // right mouse button), "Fire3" (middle mouse button), "Jump" (space), "Run" (left shift).
    static std::vector<InputAxis> defaultAxes();
};

}  // namespace engine
