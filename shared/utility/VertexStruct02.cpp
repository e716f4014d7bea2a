#include "shared/utility/VertexStruct02.h"
