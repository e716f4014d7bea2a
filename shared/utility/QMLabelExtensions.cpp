/*
 * Gives toolkit labels a ready look by setting inline style values or by adding the toolkit's own
 * style classes.
 */
#include "shared/utility/QMLabelExtensions.h"

#include "shared/utility/QMVisualElementExtensions.h"

namespace Quillmarsh::Shared::Utility {

void QMLabelExtensions::QMHeaderSmall(engine::toolkit::Label& label) {
    // The two sides come first in this call, then the space above and below.
    QMVisualElementExtensions::QMPadding(label, 0, 0, 4, 4);
    label.style.fontStyle = engine::FontStyle::Bold;
}

void QMLabelExtensions::QMFloatFieldLabel(engine::toolkit::Label& label) {
    namespace classes = engine::toolkit::FieldClasses;
    label.addClass(classes::baseFieldLabel);
    label.addClass(classes::textFieldLabel);
    label.addClass(classes::floatFieldLabel);
    label.addClass(classes::labelWithDragger);
}

}  // namespace Quillmarsh::Shared::Utility
