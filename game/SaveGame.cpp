#include "game/SaveGame.h"
