#pragma once
// play --list-controls: the names a scripted input may use in a scene, read from the scene file
// without running it (the buttons "click" may name, by name and path) and from the installed
// touch-controls layout.

#include <cstdio>
#include <string>

namespace play {

// Prints the list for the scene file at `scenePath` (relative to the asset root) to `out`; false, with
// an error in the log, when the scene cannot be read.
bool listControls(const std::string& scenePath, std::FILE* out);

}  // namespace play
