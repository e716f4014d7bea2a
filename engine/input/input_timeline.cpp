// Scripted input files.
//
//   {
//     "type": "InputTimeline",                       optional
//     "frames": [
//       { "frame": 1,  "axes": { "Horizontal": 1, "Vertical": -0.5, "device:X": 0.25 } },
//       { "frame": 30, "press": ["Run", "Fire1", "key:Space", "mouse:0"] },
//       { "frame": 31, "release": ["Fire1", "mouse:0"] },
//       { "frame": 40, "tap": ["Pause", "key:C"] },
//       { "frame": 45, "mouse": [640, 360] },
//       { "frame": 50, "click": ["Pause Screen/Resume"] }
//     ]
//   }
//
// "frame" is the frame in which the entry applies: 1 is the first frame the program steps, and the
// count goes on across scene loads. Entries of the same frame apply in file order, and within one
// entry in this order: "axes", "mouse", "release", "press", "tap", "click".
//
// Controls in "press", "release" and "tap":
//   "Fire1"        an on-screen touch button of the touch-controls layer, by name;
//   "key:NAME"     a keyboard key by key-code name ("key:Space", "key:R", "key:LeftShift");
//   "mouse:N"      mouse button N: 0 left, 1 right, 2 middle.
// A pressed control stays held until released; "tap" presses and releases in the same frame, so the
// control reads as gone down and up in that frame only.
// "axes" sets on-screen stick axes by name ("Horizontal") or, with "device:", analogue device axes
// that the engine's input settings map to named axes (by default "device:X" feeds "Horizontal" and
// "device:Y" feeds "Vertical"). Values lie in [-1, 1] and hold until set again.
// "mouse" moves the mouse to [x, y], in pixels from the bottom-left corner of the screen.
// "click" clicks user-interface buttons by the name or path ("Canvas/Menu/Play") of their object; a
// click reaches only an active, enabled, interactable button.

#include "engine/input/input_timeline.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

namespace {

// A press/release/tap control; false (after a warning) when the text names none.
bool parseControl(const std::string& text, InputEvent& e, const std::string& where) {
    if (text.rfind("key:", 0) == 0) {
        if (auto k = keyCodeFromName(text.substr(4)); k && *k != KeyCode::None) {
            e.key = *k;
            return true;
        }
        Log::warning(where + ": unknown key '" + text.substr(4) + "'");
        return false;
    }
    if (text.rfind("mouse:", 0) == 0) {
        const std::string n = text.substr(6);
        if (n.size() == 1 && n[0] >= '0' && n[0] < char('0' + kMouseButtonCount)) {
            e.key = KeyCode(int(KeyCode::Mouse0) + (n[0] - '0'));
            return true;
        }
        Log::warning(where + ": unknown mouse button '" + n + "' (0 to " + std::to_string(kMouseButtonCount - 1) + ")");
        return false;
    }
    if (text.empty()) {
        Log::warning(where + ": an empty control name");
        return false;
    }
    e.name = text;
    return true;
}

std::vector<std::string> stringList(const json& entry, const char* key, const std::string& where) {
    std::vector<std::string> out;
    if (!entry.contains(key)) return out;
    const json& v = entry[key];
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_array()) {
        for (const json& item : v) {
            if (item.is_string()) out.push_back(item.get<std::string>());
            else Log::warning(where + ": \"" + key + "\" lists names (strings)");
        }
    } else {
        Log::warning(where + ": \"" + key + "\" is a name or a list of names");
    }
    return out;
}

}  // namespace

std::unique_ptr<InputTimeline> InputTimeline::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Input timeline '" + path + "' cannot be read");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

std::unique_ptr<InputTimeline> InputTimeline::parse(std::string_view text, const std::string& source) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::error("Input timeline '" + source + "' is not a JSON object");
        return nullptr;
    }
    if (root.contains("type") && root["type"] != "InputTimeline") {
        Log::error("Input timeline '" + source + "' has the type " + root["type"].dump() + ", not \"InputTimeline\"");
        return nullptr;
    }
    if (!root.contains("frames") || !root["frames"].is_array()) {
        Log::error("Input timeline '" + source + "' needs a \"frames\" list");
        return nullptr;
    }
    auto timeline = std::make_unique<InputTimeline>();
    static const char* const kKeys[] = {"frame", "axes", "mouse", "release", "press", "tap", "click"};
    size_t index = 0;
    for (const json& entry : root["frames"]) {
        const std::string where = source + ": frames[" + std::to_string(index++) + "]";
        if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_integer() ||
            entry["frame"].get<int64_t>() < 1 || entry["frame"].get<int64_t>() > INT32_MAX) {
            Log::warning(where + " needs a \"frame\" number of at least 1; skipped");
            continue;
        }
        const int frame = static_cast<int>(entry["frame"].get<int64_t>());
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
                std::end(kKeys))
                Log::warning(where + ": unknown key \"" + it.key() + "\" ignored");

        if (entry.contains("axes")) {
            const json& axes = entry["axes"];
            if (!axes.is_object()) Log::warning(where + ": \"axes\" maps axis names to values");
            else
                for (auto it = axes.begin(); it != axes.end(); ++it) {
                    if (!it->is_number()) {
                        Log::warning(where + ": axis '" + it.key() + "' needs a number");
                        continue;
                    }
                    float v = it->get<float>();
                    if (!(v >= -1.0f && v <= 1.0f)) {
                        Log::warning(where + ": axis '" + it.key() + "' value " + it->dump() + " clamped to [-1, 1]");
                        v = v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
                    }
                    InputEvent e;
                    const bool device = it.key().rfind("device:", 0) == 0;
                    e.type = device ? InputEvent::Type::DeviceAxis : InputEvent::Type::TouchAxis;
                    e.name = device ? it.key().substr(7) : it.key();
                    e.value = v;
                    timeline->add(frame, std::move(e));
                }
        }
        if (entry.contains("mouse")) {
            const json& m = entry["mouse"];
            if (m.is_array() && m.size() == 2 && m[0].is_number() && m[1].is_number()) {
                InputEvent e;
                e.type = InputEvent::Type::MousePosition;
                e.position = {m[0].get<float>(), m[1].get<float>()};
                timeline->add(frame, std::move(e));
            } else {
                Log::warning(where + ": \"mouse\" is a position [x, y]");
            }
        }
        auto controls = [&](const char* key, bool pressFirst, bool releaseAfter) {
            for (const std::string& name : stringList(entry, key, where)) {
                InputEvent e;
                if (!parseControl(name, e, where)) continue;
                if (pressFirst) {
                    e.type = InputEvent::Type::Press;
                    timeline->add(frame, e);
                }
                if (releaseAfter) {
                    e.type = InputEvent::Type::Release;
                    timeline->add(frame, e);
                }
            }
        };
        controls("release", false, true);
        controls("press", true, false);
        controls("tap", true, true);
        for (const std::string& name : stringList(entry, "click", where)) {
            InputEvent e;
            e.type = InputEvent::Type::Click;
            e.name = name;
            timeline->add(frame, std::move(e));
        }
    }
    return timeline;
}

void InputTimeline::add(int frame, InputEvent event) {
    // An event for a frame that was already polled applies in the next polled frame.
    frame = std::max({frame, 1, polledFrame_ + 1});
    // After every entry of the same or an earlier frame, so that file order holds within a frame.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), frame,
                                [](int f, const Entry& e) { return f < e.frame; });
    entries_.insert(pos, Entry{frame, std::move(event)});
}

void InputTimeline::poll(int frame, std::vector<InputEvent>& out) {
    polledFrame_ = std::max(polledFrame_, frame);
    while (next_ < entries_.size() && entries_[next_].frame <= frame) out.push_back(entries_[next_++].event);
}

}  // namespace engine
