#include "shared/utility/QMIDuplicable.h"
