#include "shared/tools/QMSchedulerDescr.h"
