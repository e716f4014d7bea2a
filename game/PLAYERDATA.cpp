/*
 * Builds the record to be saved from a panel's level number.
 */
#include "game/PLAYERDATA.h"

#include "game/Loading.h"

PLAYERDATA::PLAYERDATA(const Loading& loading) : Level(loading.currentLevel) {}
