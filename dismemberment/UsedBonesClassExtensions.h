/*
 * Declares a static helper that fills a cut record; the deleted constructor keeps the class from
 * being instantiated.
 */
#pragma once

#include <cstdint>

#include "dismemberment/UsedBonesClass.h"

namespace Quillmarsh::Rendvane {

class UsedBonesClassExtensions {
public:
    UsedBonesClassExtensions() = delete;
    // Sets both fields.
    static void AddItems(UsedBonesClass& usedBonesClass, engine::Transform* usedBone, int32_t usedCutIndex);
};

}  // namespace Quillmarsh::Rendvane
