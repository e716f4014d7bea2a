#include "shared/utility/VertexStruct03.h"
