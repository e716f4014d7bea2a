#include "shared/utility/SubMeshTriangles.h"
