#include "player/ItemData.h"
