/*
 * Keeps the input state of a run and answers queries about it. Each frame clears the old edges,
 * applies the source's events to the key, touch and device state, derives the smoothed axes from
 * that state and passes on the clicks last. Queries by name or key read the stored results and
 * change no control state, so their answers hold from one input phase to the next unless the axes
 * or layout are replaced. Names that cannot be resolved are logged once and read as zero or not
 * pressed.
 */
#include "engine/input/input_system.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {
// Moves `value` toward `target` at `rise` units per second, or at `fall` when heading back toward 0.
float follow(float value, float target, float rise, float fall, bool snap, float dt) {
    // Snapping drops the old value when the direction reverses: going from -0.4 to a target of 1
    // starts again at 0 instead of first working back through the negative range.
    if (snap && target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
    // Without snap, a reversal to a larger magnitude uses `rise` for the whole way, even while the
    // value is still approaching 0.
    const bool towardZero = target == 0.0f || std::fabs(target) < std::fabs(value);
    // The rate is floored at 0 so that a negative setting cannot push the value away from its
    // target. With a rate of 3 and a dt of 0.02, one step is at most 0.06.
    return mathf::moveTowards(value, target, std::max(0.0f, towardZero ? fall : rise) * dt);
}
// On equal magnitudes the first argument wins, so 0.5 against -0.5 gives 0.5.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
// NaN and infinities become 0 here; a NaN that got through would persist in the smoothed values.
float clampAxis(float v) { return std::isfinite(v) ? mathf::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

InputSystem::InputSystem() : System(-100) {
    setAxes(InputSettings::defaultAxes());
    setLayout(TouchLayout{});
}

void InputSystem::reportOnce(const std::string& what, const std::string& message, bool error) {
    // The insert fails for a key already in the set, which keeps a query repeated every frame from
    // flooding the log. Callers prefix the key with the kind of control, so an axis and a button
    // of the same name are reported separately.
    if (!reported_.insert(what).second) return;
    if (error)
        Log::error(message);
    else
        Log::warning(message);
}

// ---- sampling -----------------------------------------------------------------------------------

void InputSystem::input() {
    // Edges last for one frame and are cleared before new events can set them. Held state is left
    // alone and carries over.
    down_.reset();
    up_.reset();
    for (auto& [name, b] : touchButtons_) b.down = b.up = false;
    clicks_.clear();

    // The source appends to the vector, so last frame's events have to be removed or they would be
    // applied twice.
    events_.clear();
    if (source_) source_->poll(Time::frameCount(), events_);
    for (const InputEvent& e : events_) apply(e);

    const float dt = Time::unscaledDeltaTime();
    for (auto& [name, a] : touchAxes_)
        a.smoothed = follow(a.smoothed, a.raw, layout_.sensitivity, layout_.gravity, true, dt);
    for (auto& [name, b] : touchButtons_)
        b.smoothed = follow(b.smoothed, b.held ? 1.0f : 0.0f, layout_.sensitivity, layout_.gravity, true, dt);

    // `axisStates_` runs parallel to `axes_`; setAxes keeps the two the same size.
    for (size_t i = 0; i < axes_.size(); ++i) {
        const InputAxis& a = axes_[i];
        AxisState& s = axisStates_[i];
        // Opposite buttons held together cancel to 0, and the smoothed value then falls back at
        // the gravity rate.
        float keys = (held(a.positiveButton) || held(a.altPositiveButton) ? 1.0f : 0.0f) -
                     (held(a.negativeButton) || held(a.altNegativeButton) ? 1.0f : 0.0f);
        // A device value below the dead zone counts as 0; one at or above it is used unchanged,
        // without rescaling.
        float device = 0.0f;
        if (!a.deviceAxis.empty())
            if (auto it = deviceAxes_.find(a.deviceAxis); it != deviceAxes_.end() && std::fabs(it->second) >= a.dead)
                device = it->second;
        if (a.invert) keys = -keys, device = -device;
        // Only the button part is smoothed; the device value takes effect at once. With a key just
        // pressed (smoothed 0.06, raw 1) and a device at -0.4, `value` is -0.4 while `raw` is 1.
        s.smoothed = follow(s.smoothed, keys, a.sensitivity, a.gravity, a.snap, dt);
        s.value = stronger(s.smoothed, device);
        s.raw = stronger(keys, device);
    }

    // Clicks wait until here so that the handler runs with this frame's keys and axes already up
    // to date.
    for (const std::string& target : clicks_) {
        const bool reached = clickHandler_ && clickHandler_(target);
        if (!reached) Log::warning("Input: the click on '" + target + "' reached no active button");
    }
}

void InputSystem::apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Press:
        case InputEvent::Type::Release: {
            const bool down = e.type == InputEvent::Type::Press;
            if (e.key != KeyCode::None)
                setKey(e.key, down);
            else
                setTouchButton(e.name, down);
            break;
        }
        case InputEvent::Type::TouchAxis:
            // A declared axis is set directly; an open layout creates an unknown one on first use,
            // and a closed layout ignores it.
            if (auto it = touchAxes_.find(e.name); it != touchAxes_.end())
                it->second.raw = clampAxis(e.value);
            else if (layout_.open)
                touchAxes_[e.name].raw = clampAxis(e.value);
            else
                reportOnce("source axis:" + e.name,
                           "Input: the source sets '" + e.name + "', which is not an axis of the touch layout; ignored",
                           false);
            break;
        case InputEvent::Type::DeviceAxis:
            deviceAxes_[e.name] = clampAxis(e.value);
            break;
        case InputEvent::Type::MousePosition:
            mouse_ = e.position;
            break;
        case InputEvent::Type::Click:
            clicks_.push_back(e.name);
            break;
    }
}

void InputSystem::setKey(KeyCode key, bool down) {
    // The range check protects the bitset index, and the table check rejects unused codes inside
    // the range, such as 300.
    if (!validKey(key) || !isKnownKeyCode(static_cast<int32_t>(key))) {
        reportOnce("source key:" + keyCodeName(key),
                   "Input: the source presses the unknown key code " + keyCodeName(key) + "; ignored", false);
        return;
    }
    const auto k = static_cast<size_t>(key);
    // Edges are set only when the held state changes, so a repeated press gives no second down
    // edge. A tap ends with both edges set and the key not held.
    if (down && !held_[k]) {
        held_[k] = true;
        down_[k] = true;
    } else if (!down && held_[k]) {
        held_[k] = false;
        up_[k] = true;
    }
}

void InputSystem::setTouchButton(const std::string& name, bool down) {
    auto it = touchButtons_.find(name);
    // In an open layout the first event for a name creates its button.
    if (it == touchButtons_.end() && layout_.open) it = touchButtons_.emplace(name, TouchButtonState{}).first;
    if (it == touchButtons_.end()) {
        reportOnce("source button:" + name,
                   "Input: the source presses '" + name + "', which is not a button of the touch layout; ignored",
                   false);
        return;
    }
    TouchButtonState& b = it->second;
    if (down && !b.held) {
        b.held = true;
        b.down = true;
    } else if (!down && b.held) {
        b.held = false;
        b.up = true;
    }
}

// ---- engine input -------------------------------------------------------------------------------

void InputSystem::setAxes(std::vector<InputAxis> axes) {
    axes_ = std::move(axes);
    // Fresh states restart every axis at 0 until the next input phase.
    axisStates_.assign(axes_.size(), AxisState{});
}

float InputSystem::axis(std::string_view name, bool raw) {
    bool found = false;
    float v = 0.0f;
    for (size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].name != name) continue;
        found = true;
        // Several entries may share a name, and the one furthest from 0 wins: -0.6 and 0.4 read as
        // -0.6.
        v = stronger(v, raw ? axisStates_[i].raw : axisStates_[i].value);
    }
    if (!found)
        reportOnce("axis:" + std::string(name),
                   "Input: no axis named '" + std::string(name) + "' in the input settings; it reads 0", true);
    return v;
}

bool InputSystem::button(std::string_view name, Edge edge) {
    bool found = false;
    for (const InputAxis& a : axes_) {
        if (a.name != name) continue;
        found = true;
        // Any entry of that name can answer, but only through its positive buttons; the negative
        // ones count for axes alone.
        if (key(a.positiveButton, edge) || key(a.altPositiveButton, edge)) return true;
    }
    if (!found)
        reportOnce("button:" + std::string(name),
                   "Input: no button named '" + std::string(name) + "' in the input settings; it reads as not pressed",
                   true);
    return false;
}

bool InputSystem::key(KeyCode k, Edge edge) const {
    if (!validKey(k)) return false;
    const auto i = static_cast<size_t>(k);
    switch (edge) {
        case Edge::Held:
            return held_[i];
        case Edge::Down:
            return down_[i];
        case Edge::Up:
            return up_[i];
    }
    return false;
}

bool InputSystem::mouseButton(int b, Edge edge) {
    if (b < 0 || b >= kMouseButtonCount) {
        reportOnce("mouse:" + std::to_string(b),
                   "Input: there is no mouse button " + std::to_string(b) + " (0 to " +
                       std::to_string(kMouseButtonCount - 1) + "); it reads as not pressed",
                   true);
        return false;
    }
    // The range check above keeps the sum within the mouse codes: button 2 becomes 400 + 2,
    // Mouse2.
    return key(KeyCode(static_cast<int32_t>(KeyCode::Mouse0) + b), edge);
}

// ---- touch controls -----------------------------------------------------------------------------

void InputSystem::setLayout(TouchLayout layout) {
    layout_ = std::move(layout);
    // Replacing the layout discards all touch state, so a button held at that moment stops being
    // held without an up edge. Keys and device axes are unaffected.
    touchAxes_.clear();
    touchButtons_.clear();
    for (const std::string& a : layout_.axes) touchAxes_[a] = {};
    for (const std::string& b : layout_.buttons) touchButtons_[b] = {};
}

float InputSystem::touchAxis(std::string_view name, bool raw) {
    // Axes are searched before buttons, so an axis hides a button of the same name. A button read
    // as an axis runs from 0 to 1.
    if (auto it = touchAxes_.find(name); it != touchAxes_.end()) return raw ? it->second.raw : it->second.smoothed;
    if (auto it = touchButtons_.find(name); it != touchButtons_.end())
        return raw ? (it->second.held ? 1.0f : 0.0f) : it->second.smoothed;
    // In an open layout an unknown name may simply not have been used yet, so it reads 0 without a
    // report.
    if (layout_.open) return 0.0f;
    reportOnce("touch:" + std::string(name),
               "Touch controls: no axis or button named '" + std::string(name) + "'; it reads 0", true);
    return 0.0f;
}

bool InputSystem::touchButton(std::string_view name, Edge edge) {
    if (auto it = touchButtons_.find(name); it != touchButtons_.end()) {
        const TouchButtonState& b = it->second;
        return edge == Edge::Held ? b.held : (edge == Edge::Down ? b.down : b.up);
    }
    if (layout_.open) return false;
    reportOnce("touch:" + std::string(name),
               "Touch controls: no button named '" + std::string(name) + "'; it reads as not pressed", true);
    return false;
}

}  // namespace engine
