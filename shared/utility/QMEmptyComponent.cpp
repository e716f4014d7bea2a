#include "shared/utility/QMEmptyComponent.h"
