#include "shared/utility/SerializableDetails.h"
