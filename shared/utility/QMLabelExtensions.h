#pragma once
// Label styles of the inspectors.

#include "engine/ui/toolkit_controls.h"

namespace Quillmarsh::Shared::Utility {

class QMLabelExtensions {
public:
    QMLabelExtensions() = delete;

    // Bold, with 4 pixels of padding above and below and none at the sides.
    static void QMHeaderSmall(engine::toolkit::Label& label);
    // The toolkit's style classes of a float field's label, so the label looks like one.
    static void QMFloatFieldLabel(engine::toolkit::Label& label);
};

}  // namespace Quillmarsh::Shared::Utility
