#pragma once
// Toggle style of the inspectors.

#include "engine/ui/toolkit_controls.h"

namespace Quillmarsh::Shared::Utility {

class QMToggleExtensions {
public:
    QMToggleExtensions() = delete;

    // Moves the toggle 2 pixels down (its top position).
    static void QMToggleStyleDefault(engine::toolkit::Toggle& toggle);
};

}  // namespace Quillmarsh::Shared::Utility
