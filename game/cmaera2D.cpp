#include "game/cmaera2D.h"
