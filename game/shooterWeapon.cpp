#include "game/shooterWeapon.h"
