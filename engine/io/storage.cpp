/*
 * Picks the folders the app uses and wraps file opening, searching and address recording so that
 * filesystem errors show in the log or the result. The override folder and the recorded addresses
 * sit in one static object, which the functions share without a lock. persistentDataPath() reads
 * the override and the environment afresh on each call, so setPersistentDataPath() affects later
 * calls but not paths already handed out.
 */
#include "engine/io/storage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/scene/asset_database.h"

namespace engine::Storage {

namespace fs = std::filesystem;

namespace {
struct StorageState {
    std::string overridePath;
    std::vector<std::string> urls;
};
StorageState& state() {
    static StorageState s;
    return s;
}

// Unset and empty variables both give an empty string, so callers treat them alike.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Keeps a lone separator so that the root survives: "/a//" becomes "/a" and "//" becomes "/".
std::string withoutTrailingSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

std::string chosenDataPath() {
    StorageState& s = state();
    if (!s.overridePath.empty()) return s.overridePath;
    if (std::string v = env(kDataDirVariable); !v.empty()) return v;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty()) return (fs::path(xdg) / "zombie_action").string();
    if (std::string home = env("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / "zombie_action").string();
    Log::warning(std::string("Storage: neither ") + kDataDirVariable +
                 " nor HOME is set; the persistent data folder is ./persistent_data");
    return "persistent_data";
}
}  // namespace

std::string persistentDataPath() {
    const std::string path = withoutTrailingSeparator(chosenDataPath());
    std::error_code ec;
    // An existing folder is no error here, so this can run on each call. The path is returned even
    // after a failure.
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec))
        Log::error("Storage: the persistent data folder '" + path + "' cannot be created");
    return path;
}

void setPersistentDataPath(std::string folder) { state().overridePath = withoutTrailingSeparator(std::move(folder)); }

std::string dataPath() { return withoutTrailingSeparator(AssetDatabase::root()); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::ofstream createFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) Log::error("Storage: the file '" + path + "' cannot be created");
    return out;
}

std::ifstream openFile(const std::string& path) {
    std::ifstream in;
    // On some platforms a folder can be opened as a stream, so the regular-file test comes first.
    if (!fileExists(path)) {
        Log::error("Storage: there is no file '" + path + "' to open");
        in.setstate(std::ios::failbit);
        return in;
    }
    in.open(path, std::ios::binary);
    if (!in) Log::error("Storage: the file '" + path + "' cannot be opened");
    return in;
}

std::vector<std::string> findFiles(const std::string& folder, std::string_view fileName) {
    std::vector<std::string> found;
    std::error_code ec;
    if (fileName.empty() || !fs::is_directory(folder, ec)) return found;
    // A failure to start or advance the walk sets ec and ends the loop; what was found so far is
    // still returned.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is passed over without ending
        // the walk.
        std::error_code fileEc;
        if (it->path().filename() == fileName && it->is_regular_file(fileEc)) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string desktopPath() {
    if (std::string xdg = env("XDG_DESKTOP_DIR"); !xdg.empty()) return withoutTrailingSeparator(xdg);
    if (std::string home = env("HOME"); !home.empty()) return (fs::path(home) / "Desktop").string();
    Log::warning("Storage: HOME is not set, so there is no desktop folder");
    return {};
}

void openUrl(std::string_view address) {
    state().urls.emplace_back(address);
    Log::info("Open address (recorded, no browser here): " + std::string(address));
}

// Refers to the live list, so later openUrl() and clearOpenedUrls() calls change what the caller
// sees.
const std::vector<std::string>& openedUrls() { return state().urls; }
void clearOpenedUrls() { state().urls.clear(); }

}  // namespace engine::Storage
