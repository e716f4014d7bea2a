#include "shared/tools/QMStopClassBase.h"
