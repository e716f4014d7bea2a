/*
 * Turns the argument list into an Options in one pass from left to right, starting from the
 * struct's defaults, so an option given twice keeps its last value. Options that need a value
 * fetch it through a local lambda that also moves the loop on. The first bad argument ends the
 * parse with an empty result and a message. The list must not hold the program name, which would
 * count as unknown.
 */
#include "apps/play/play_options.h"

#include <charconv>

namespace play {

namespace {
// from_chars skips no blanks and takes no plus sign. The pointer test refuses trailing text: "12x"
// stops after two characters and fails.
bool toInt(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// stof throws on text without a number and on values out of range; both become false. "0.5s" uses
// three of its four characters and fails too.
bool toFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

const char* usage() {
    return "usage: play [--frames N] [--scene FILE] [--input FILE] [--data-dir DIR] [--assets DIR]\n"
           "            [--frame-time SECONDS] [--capture DIR] [--capture-every N]\n"
           "       play --list-controls [--scene FILE] [--assets DIR]\n"
           "Boots the first scene of the build list (or --scene, a path relative to the assets folder),\n"
           "steps it headless at a fixed frame time for N frames or until the game quits, and prints the\n"
           "run's log. --list-controls prints the buttons and touch controls a scripted input may name.\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Steps past the value so the loop does not read it as an option. It is taken as it
            // stands: "--scene --help" sets the scene to "--help".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--list-controls") {
            o.listControls = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number of at least 0";
                return std::nullopt;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return std::nullopt;
            // The negated comparison also refuses NaN, which stof accepts.
            if (!toFloat(v, o.frameTime) || !(o.frameTime > 0.0f) || o.frameTime > 1.0f) {
                error = "--frame-time takes seconds in (0, 1]";
                return std::nullopt;
            }
        } else if (a == "--capture-every") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, o.captureEvery) || o.captureEvery < 1) {
                error = "--capture-every takes a whole number of at least 1";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.input)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--capture") {
            if (!value(o.capture)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace play
