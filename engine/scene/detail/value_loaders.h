#pragma once
// Engine-internal: how data files load the value types of the floors below the loader, which know
// nothing of data files. Types of the floors above bring their own loader in their TypeDesc.

#include "engine/core/reflection.h"

namespace engine::detail {

using ValueLoader = void (*)(void* value, const JsonValue& data, LoadContext& context);
// The loader of a layer mask or an event list; null for every other type.
ValueLoader lowerFloorLoader(const TypeDesc& type);

}  // namespace engine::detail
