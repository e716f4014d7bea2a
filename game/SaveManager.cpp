/*
 * Holds the one live copy of the player's money and cars and guards the file behind it. awake
 * settles which instance survives and then loads; other code changes the public values directly
 * and calls Save to make them last. Load leaves its verdict on the file in keepUnreadableFile_ and
 * cannotRead_, and Save obeys it: write normally, move the old file aside first, or refuse.
 */
#include "game/SaveManager.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "engine/scene/scene_manager.h"
#include "game/PlayerData_Storage.h"

// The length of this list is also the number of cars that Load accepts as a choice, so a new car
// needs an entry here. The initializer of carsUnlocked repeats the same values and must change
// with it.
const std::vector<bool>& SaveManager::DefaultCarsUnlocked() {
    static const std::vector<bool> defaults{true, true, false, false};
    return defaults;
}

std::string SaveManager::Path() { return engine::Storage::persistentDataPath() + "/save.dat"; }
std::string SaveManager::UnreadablePath() { return Path() + ".unreadable"; }

void SaveManager::awake() {
    // A second manager, such as one in a reloaded scene, leaves before Load, so the survivor's
    // unsaved values are not replaced from the file.
    if (instance_ && instance_.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance_.reset(this);
    engine::SceneManager::dontDestroyOnLoad(gameObject());
    Load();
}

namespace {
// Moves the unreadable file at `path` to the first free name of unreadable, unreadable-2, ...
bool moveAside(const std::string& path, const std::string& unreadable) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;  // nothing left to keep
    std::string target = unreadable;
    // Tries numbered names until one is free, so files kept earlier are not overwritten: with
    // unreadable and unreadable-2 taken, the target is unreadable-3. The bound on n keeps the
    // search finite.
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) target = unreadable + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        engine::Log::error("Could not keep the unreadable money and cars file '" + path + "' as '" + target +
                           "': " + ec.message() + "; nothing was saved");
        return false;
    }
    engine::Log::warning("The unreadable money and cars file was kept as '" + target + "'");
    return true;
}
}  // namespace

bool SaveManager::Save() {
    const std::string path = Path();
    // This refusal lasts until another Load clears the reason.
    if (!cannotRead_.empty()) {
        engine::Log::error("The money and cars were not saved: the file '" + path + "' could not be read (" +
                           cannotRead_ + ") and is kept as it is");
        return false;
    }
    if (keepUnreadableFile_) {
        if (!moveAside(path, UnreadablePath())) return false;
        // Cleared only after the move succeeded, so a failed move is tried again at the next save
        // and the malformed file is not overwritten in between.
        keepUnreadableFile_ = false;
    }
    const engine::FileStatus status =
        kPlayerData_StorageLayout.writeFile(path, PlayerData_Storage{currentCar, money, carsUnlocked});
    if (!status.ok()) {
        engine::Log::error("Could not save the money and cars to '" + path + "': " + status.message);
        return false;
    }
    return true;
}

void SaveManager::Load() {
    const std::string path = Path();
    engine::nrbf::Result<PlayerData_Storage> read = kPlayerData_StorageLayout.readFile(path);
    // Both verdicts are reset first, so they describe this read alone. A missing file sets
    // neither, which lets the next Save create it.
    keepUnreadableFile_ = false;
    cannotRead_.clear();
    if (!read) {
        if (read.error().kind == engine::nrbf::ErrorKind::NoFile) {
            engine::Log::warning("No money and cars file '" + path + "' yet; starting from the defaults");
        } else if (read.error().kind == engine::nrbf::ErrorKind::Io) {
            // Perhaps only for a moment: the file is not judged, and nothing replaces it in this run.
            cannotRead_ = read.error().toString();
            engine::Log::error("The money and cars file '" + path + "' cannot be opened or read (" + cannotRead_ +
                               "); the values stay as they were and nothing is saved over the file");
        } else {
            keepUnreadableFile_ = true;
            engine::Log::warning("The money and cars file '" + path + "' could not be read (" +
                                 read.error().toString() + "); the values stay as they were");
        }
        return;
    }
    const PlayerData_Storage& r = read.value();
    const std::vector<bool>& defaults = DefaultCarsUnlocked();
    // A null array counts as an empty one, so the filling below covers both cases.
    std::vector<bool> cars = r.carsUnlocked ? *r.carsUnlocked : std::vector<bool>{};
    if (cars.size() < defaults.size()) {
        engine::Log::warning("The money and cars file lists " + std::to_string(cars.size()) +
                             " cars; the others take their default lock");
        // Entries from the file are kept and only the tail is filled: a file with just {false}
        // becomes {false, true, false, false}. Entries beyond the defaults stay in the list and
        // are written back by Save.
        for (size_t i = cars.size(); i < defaults.size(); ++i) cars.push_back(defaults[i]);
    }
    // The garage shows the game's cars, however many the file lists.
    int32_t car = r.currentCar;
    // Compared with the defaults, not with the file's list: with 4 defaults and 6 entries in the
    // file, car 5 is still replaced by 0.
    if (car < 0 || static_cast<size_t>(car) >= defaults.size()) {
        engine::Log::warning("The money and cars file chooses car " + std::to_string(car) +
                             ", which does not exist; car 0 is chosen");
        car = 0;
    }
    int32_t cash = r.money;
    if (cash < 0) {
        engine::Log::warning("The money and cars file holds a negative money (" + std::to_string(cash) +
                             "); it reads as 0");
        cash = 0;
    }
    // The members are assigned only here, after all checks, so the early return above leaves the
    // previous values whole.
    currentCar = car;
    money = cash;
    carsUnlocked = std::move(cars);
}

namespace savemanager_detail {
namespace {
int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
}  // namespace
// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and is then clamped:
// 2147483600 + 100 gives 2147483647.
int32_t saturatingAdd(int32_t a, int32_t b) { return clampToInt32(int64_t(a) + int64_t(b)); }
int32_t saturatingSubtract(int32_t a, int32_t b) { return clampToInt32(int64_t(a) - int64_t(b)); }
}  // namespace savemanager_detail
