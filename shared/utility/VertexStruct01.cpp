#include "shared/utility/VertexStruct01.h"
