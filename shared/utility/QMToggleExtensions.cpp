/*
 * Applies a fixed top offset to a toggle through its own style.
 */
#include "shared/utility/QMToggleExtensions.h"

namespace Quillmarsh::Shared::Utility {

void QMToggleExtensions::QMToggleStyleDefault(engine::toolkit::Toggle& toggle) { toggle.style.top = 2; }

}  // namespace Quillmarsh::Shared::Utility
