#include "engine/ui/canvas.h"
