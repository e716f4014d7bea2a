#include "shared/utility/SO_TerrainStorage.h"
