#include "shared/tools/QMShakeSharedClass.h"
