#pragma once
// The dismemberment system's enumerations.

#include <cstdint>

#include "engine/core/reflection.h"

namespace Quillmarsh::Rendvane {

struct Enums {
    Enums() = delete;

    // Which non-bone children below the renderer's root bone a character records, detaches and
    // restores: none, those that carry a renderer (the search goes on below one without), or all.
    enum class Children : int32_t { None = 0, Rendered = 1, All = 2 };

    // The list of the component that an effect sub-module was added to.
    enum class ModuleType : int32_t { Cut = 0, Explosion = 1, Ragdoll = 2 };
};

}  // namespace Quillmarsh::Rendvane

ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::Children, None, Rendered, All)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ModuleType, Cut, Explosion, Ragdoll)
