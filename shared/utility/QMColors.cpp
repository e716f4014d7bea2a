#include "shared/utility/QMColors.h"
