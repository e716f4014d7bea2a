#include "shared/utility/SerializableTextures.h"
