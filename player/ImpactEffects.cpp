#include "player/ImpactEffects.h"
