#pragma once
// The level progress file: the persistent data folder followed by "/Save Game", one PLAYERDATA record
// as an object-serialization stream.

#include <optional>
#include <string>

#include "game/PLAYERDATA.h"

class Loading;

class SaveLoadSystem {
public:
    SaveLoadSystem() = delete;

    // The file's full path.
    static std::string Path();

    // Replaces the file with a record of `loading`'s currentLevel. The old file stays whole until the
    // new one is complete; a failed write logs an error and leaves the old file. True when written.
    static bool Save(const Loading& loading);

    // The saved record. Nothing, with a warning in the log, when there is no file or the file does not
    // hold a PLAYERDATA record (empty, truncated, corrupt, another record).
    static std::optional<PLAYERDATA> Load();
};
