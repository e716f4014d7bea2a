#include "game/PlayerData_Storage.h"
