/*
 * Clicks and toggle changes run a copy of the callback list, so a callback may register another
 * without upsetting the loop.
 */
#include "engine/ui/toolkit_controls.h"

namespace engine::toolkit {

void Button::click() {
    const auto callbacks = clicked_;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

void Toggle::setValue(bool value) {
    if (value == value_) return;
    value_ = value;
    const auto callbacks = changed_;
    for (const auto& cb : callbacks)
        if (cb) cb(value);
}

}  // namespace engine::toolkit
