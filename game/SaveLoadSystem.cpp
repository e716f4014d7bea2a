/*
 * Moves the level number between a loading panel and its file, turning the layout's results into
 * log messages and plain return values. Both directions share Path and one record layout, so they
 * must change together.
 */
#include "game/SaveLoadSystem.h"

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "game/Loading.h"

std::string SaveLoadSystem::Path() { return engine::Storage::persistentDataPath() + "/Save Game"; }

bool SaveLoadSystem::Save(const Loading& loading) {
    const std::string path = Path();
    // The panel is reduced to a PLAYERDATA first; nothing else of it reaches the file.
    const engine::FileStatus status = kPLAYERDATALayout.writeFile(path, PLAYERDATA(loading));
    if (!status.ok()) {
        engine::Log::error("Could not save the level reached to '" + path + "': " + status.message);
        return false;
    }
    return true;
}

std::optional<PLAYERDATA> SaveLoadSystem::Load() {
    const std::string path = Path();
    engine::nrbf::Result<PLAYERDATA> read = kPLAYERDATALayout.readFile(path);
    if (read) return read.value();
    // A missing file gets its own message because it is normal before the first save, unlike an
    // unreadable one.
    if (read.error().kind == engine::nrbf::ErrorKind::NoFile)
        engine::Log::warning("No saved level: there is no file '" + path + "'");
    else
        engine::Log::warning("No saved level: '" + path + "' does not hold a level record (" +
                             read.error().toString() + ")");
    return std::nullopt;
}
