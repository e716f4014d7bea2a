#include "shared/utility/QMMeshAPILayout.h"
