#pragma once
// Storage paths and files: the app's persistent data folder (where save files live), file existence,
// files as streams, searching folders, the user's desktop folder, and opening addresses.
//
// The persistent data folder is, in this order of precedence:
//   1. the folder set with setPersistentDataPath (the headless program's --data-dir DIR);
//   2. the environment variable ZOMBIE_ACTION_DATA_DIR;
//   3. $XDG_DATA_HOME/zombie_action, else $HOME/.local/share/zombie_action (per user);
//   4. ./persistent_data under the working folder, with a warning, when none of those is set.
// It is created when it is first asked for. Paths are returned without a trailing separator, so
// game code appends "/save.dat".
//
// Failures (a file that cannot be opened, a folder that cannot be made) log an error and give a
// stream that tests false or an empty result; nothing throws.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Storage {

inline constexpr const char* kDataDirVariable = "ZOMBIE_ACTION_DATA_DIR";

std::string persistentDataPath();
// An empty folder goes back to the environment and the per-user default.
void setPersistentDataPath(std::string folder);

// The application's data folder: the asset root.
std::string dataPath();

// True for an existing regular file (not a folder).
bool fileExists(const std::string& path);
// Creates the file, or empties an existing one, for binary writing. The folder must exist.
std::ofstream createFile(const std::string& path);
// Opens an existing file for binary reading.
std::ifstream openFile(const std::string& path);

// Every file called `fileName` in `folder` and its sub-folders, as full paths sorted by path (so the
// first is the same on every run); empty when there is none or the folder does not exist. Folders
// that cannot be read are skipped.
std::vector<std::string> findFiles(const std::string& folder, std::string_view fileName);

// $XDG_DESKTOP_DIR, else $HOME/Desktop; empty (with a warning) without either.
std::string desktopPath();

// No browser runs here: the address is recorded and logged.
void openUrl(std::string_view address);
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

}  // namespace engine::Storage
