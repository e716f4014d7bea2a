/*
 * Wraps another input source and logs each event it delivers while leaving the events themselves
 * unchanged. One poll asks the wrapped source once, then walks over what it added and words each
 * event as a line, joining a press and its directly following release into a tap.
 */
#include "apps/play/input_report.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace play {

using engine::InputEvent;

namespace {

// As the timeline file names it.
std::string control(const InputEvent& e) {
    if (e.key == engine::KeyCode::None) return e.name;
    // The distance from Mouse0 is the button's number, so Mouse0 itself gives "mouse:0"; a
    // negative or too large distance means a keyboard key.
    const int mouse = static_cast<int>(e.key) - static_cast<int>(engine::KeyCode::Mouse0);
    if (mouse >= 0 && mouse < engine::kMouseButtonCount) return "mouse:" + std::to_string(mouse);
    return "key:" + engine::keyCodeName(e.key);
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string describe(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Press: return "press " + control(e);
        case InputEvent::Type::Release: return "release " + control(e);
        case InputEvent::Type::TouchAxis: return "axis " + e.name + " " + number(e.value);
        case InputEvent::Type::DeviceAxis: return "axis device:" + e.name + " " + number(e.value);
        case InputEvent::Type::MousePosition: return "mouse at " + number(e.position.x) + ", " + number(e.position.y);
        case InputEvent::Type::Click: return "click '" + e.name + "'";
    }
    return {};
}

// Both parts are compared because controls without a key code differ only by name.
bool sameControl(const InputEvent& a, const InputEvent& b) { return a.key == b.key && a.name == b.name; }

}  // namespace

void InputReport::poll(int frame, std::vector<InputEvent>& out) {
    // The caller's list may already hold events, which must not be logged here.
    const size_t first = out.size();
    source_->poll(frame, out);
    for (size_t i = first; i < out.size(); ++i) {
        const InputEvent& e = out[i];
        if (e.type == InputEvent::Type::Press && i + 1 < out.size() && out[i + 1].type == InputEvent::Type::Release &&
            sameControl(e, out[i + 1])) {
            engine::Log::info("Input: tap " + control(e));
            // Steps over the release, which the tap line has already told.
            ++i;
            continue;
        }
        engine::Log::info("Input: " + describe(e));
    }
}

}  // namespace play
