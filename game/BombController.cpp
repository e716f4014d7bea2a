#include "game/BombController.h"
