#include "game/combatController2d.h"
