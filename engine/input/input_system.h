#pragma once
// The state behind Input:: and TouchControls:: for one run: the installed source, what is held, the
// edges of this frame and the smoothed axes. Game code uses the two query namespaces; engine
// facilities that react to input events (the user interface's button clicks) hook in here.

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_settings.h"
#include "engine/input/input_source.h"
#include "engine/input/touch_controls.h"
#include "engine/runtime/runtime.h"

namespace engine {

class InputSystem : public System {
public:
    InputSystem();
    // Polls the source, applies its events in order, updates the smoothed axes, then hands this
    // frame's clicks to the click handler.
    void input() override;

    void setSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // Presses the user-interface button of an object name or path; false when there is none. Set by
    // the user-interface system; without one every click is reported as reaching nothing.
    using ClickHandler = std::function<bool(std::string_view target)>;
    void setClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }

    // ---- engine input -----------------------------------------------------------------------
    void setAxes(std::vector<InputAxis> axes);
    const std::vector<InputAxis>& axes() const { return axes_; }
    float axis(std::string_view name, bool raw);
    enum class Edge { Held, Down, Up };
    bool button(std::string_view name, Edge edge);
    bool key(KeyCode key, Edge edge) const;
    bool mouseButton(int button, Edge edge);
    Vector2 mousePosition() const { return mouse_; }

    // ---- touch controls ---------------------------------------------------------------------
    void setLayout(TouchLayout layout);
    const TouchLayout& layout() const { return layout_; }
    float touchAxis(std::string_view name, bool raw);
    bool touchButton(std::string_view name, Edge edge);
    bool cursorVisible = true;

private:
    struct TouchButtonState {
        bool held = false, down = false, up = false;
        float smoothed = 0;
    };
    struct TouchAxisState {
        float raw = 0, smoothed = 0;
    };
    struct AxisState {
        float smoothed = 0;  // button-driven part
        float value = 0;     // this frame's getAxis value of the entry
        float raw = 0;       // this frame's getAxisRaw value of the entry
    };
    static constexpr size_t kKeySlots = 512;

    void apply(const InputEvent& e);
    void setKey(KeyCode key, bool down);
    void setTouchButton(const std::string& name, bool down);
    bool held(KeyCode k) const { return validKey(k) && held_[static_cast<size_t>(k)]; }
    static bool validKey(KeyCode k) { return static_cast<int32_t>(k) > 0 && static_cast<size_t>(k) < kKeySlots; }
    // Logs `message` once per `what` for the life of the run.
    void reportOnce(const std::string& what, const std::string& message, bool error);

    std::unique_ptr<InputSource> source_;
    ClickHandler clickHandler_;
    std::vector<InputEvent> events_;
    std::vector<std::string> clicks_;

    std::bitset<kKeySlots> held_, down_, up_;
    std::map<std::string, float, std::less<>> deviceAxes_;
    Vector2 mouse_;
    std::vector<InputAxis> axes_;
    std::vector<AxisState> axisStates_;

    TouchLayout layout_;
    std::map<std::string, TouchButtonState, std::less<>> touchButtons_;
    std::map<std::string, TouchAxisState, std::less<>> touchAxes_;

    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
