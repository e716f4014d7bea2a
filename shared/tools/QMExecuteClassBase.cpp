#include "shared/tools/QMExecuteClassBase.h"
