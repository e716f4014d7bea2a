#include "shared/utility/QMIModule.h"
