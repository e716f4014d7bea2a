#include "player/ClimbAction.h"
