#include "shared/tools/QMTweenSharedClass.h"
