#include "player/Attacks.h"
