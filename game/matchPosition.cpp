#include "game/matchPosition.h"
