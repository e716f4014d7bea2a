/*
 * Builds the default input table from two local factories, one for plain buttons and one for axes
 * with a negative and a positive side.
 */
#include "engine/input/input_settings.h"

namespace engine {

std::vector<InputAxis> InputSettings::defaultAxes() {
    auto button = [](std::string name, KeyCode key, KeyCode alt = KeyCode::None) {
        InputAxis a;
        a.name = std::move(name);
        a.positiveButton = key;
        a.altPositiveButton = alt;
        // At 1000 units per second a button's value covers 0 to 1 in a millisecond, practically at
        // once. Entries from the axis factory keep the default rate of 3 and need a third of a
        // second.
        a.gravity = 1000;
        a.sensitivity = 1000;
        return a;
    };
    // Keys come in negative, positive order, first the main pair and then the alternatives.
    auto axis = [](std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos, std::string device) {
        InputAxis a;
        a.name = std::move(name);
        a.negativeButton = neg;
        a.positiveButton = pos;
        a.altNegativeButton = altNeg;
        a.altPositiveButton = altPos;
        a.deviceAxis = std::move(device);
        return a;
    };
    return {
        axis("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D, "X"),
        axis("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W, "Y"),
        button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0),
        button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1),
        button("Fire3", KeyCode::Mouse2),
        button("Jump", KeyCode::Space),
        button("Run", KeyCode::LeftShift),
    };
}

}  // namespace engine
