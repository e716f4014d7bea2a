#pragma once
// The save manager: the single persistent holder of the player's money, unlocked cars and chosen car.
// It reads the money and cars file (the persistent data folder followed by "/save.dat") when it wakes,
// keeps itself across scene loads, and writes the file on request; a later duplicate removes its own
// object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/script_behaviour.h"

class SaveManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(SaveManager, engine::ScriptBehaviour)
public:
    // The live save manager; null before the first one wakes and after it is destroyed.
    static engine::Ref<SaveManager> instance() { return instance_; }

    int32_t currentCar = 0;                                 // index of the chosen car
    int32_t money = 0;                                      // [Limit: >= 0 once read from a file]
    std::vector<bool> carsUnlocked{true, true, false, false};  // one entry per car
    // carsUnlocked is run-time state read from the file, not a field of the scene.
    ENGINE_FIELDS(currentCar, money)

    // The defaults of a player without a file.
    static const std::vector<bool>& DefaultCarsUnlocked();
    // The file's full path, and the name a file that could not be read is kept under.
    static std::string Path();
    static std::string UnreadablePath();

    // Replaces the file with the three values; the old file stays whole until the new one is
    // complete. A failed write logs an error. A file that the last Load found malformed is first moved
    // aside to UnreadablePath() (a numbered name when that is taken), so the new values do not
    // overwrite it; when that fails nothing is written. A file that the last Load could not open or
    // read at all may well be whole: nothing is written over it, and each attempt logs an error.
    // True when written.
    bool Save();
    // Reads the file into the three values and checks them: a negative money reads as 0, a missing or
    // short carsUnlocked takes the defaults for the missing cars, a currentCar that is not one of the
    // game's cars (those of the defaults) reads as 0; each with a warning. Without a file, with one
    // that holds no readable record (a warning) or with one that cannot be opened or read (an error
    // saying why), the values stay as they were.
    void Load();

protected:
    void awake() override;

private:
    inline static engine::Ref<SaveManager> instance_;
    bool keepUnreadableFile_ = false;  // the file on disk is malformed: move it aside at the next save
    std::string cannotRead_;           // why the file on disk could not be read: save nothing over it
};

namespace savemanager_detail {
// a + b, held at the ends of the 32-bit range instead of overflowing.
int32_t saturatingAdd(int32_t a, int32_t b);
int32_t saturatingSubtract(int32_t a, int32_t b);
}  // namespace savemanager_detail
