#include "shared/tools/QMIHeader.h"
