#include "player/Surface.h"
