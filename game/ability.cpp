#include "game/ability.h"
