#pragma once
// Command line of the headless program.

#include <optional>
#include <string>
#include <vector>

namespace play {

struct Options {
    int frames = 600;          // --frames N
    std::string scene;         // --scene FILE: a scene file instead of the build list's first scene
    std::string input;         // --input FILE: scripted input
    std::string dataDir;       // --data-dir DIR: the persistent data folder
    std::string assets;        // --assets DIR: the asset root (default: the source tree's assets/)
    float frameTime = 1.0f / 60.0f;  // --frame-time SECONDS
    std::string capture;       // --capture DIR: PNGs of the main camera
    int captureEvery = 60;     // --capture-every N
    bool listControls = false; // --list-controls: the names a scripted input may use in the scene
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();

}  // namespace play
