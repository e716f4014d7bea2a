#pragma once
// The level progress record: the level reached, as the level progress file holds it.

#include <cstdint>

#include "engine/io/nrbf_layout.h"

class Loading;

struct PLAYERDATA {
    int32_t Level = 0;

    PLAYERDATA() = default;
    // Takes the panel's currentLevel as the level reached.
    explicit PLAYERDATA(const Loading& loading);
};

// The stream shape of the record: class "PLAYERDATA" with one Int32 member "Level".
inline constexpr engine::nrbf::RecordLayout kPLAYERDATALayout{"PLAYERDATA",
                                                              engine::nrbf::field("Level", &PLAYERDATA::Level)};
