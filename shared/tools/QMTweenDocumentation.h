#pragma once
// The local help page that shows the easing types.

namespace Quillmarsh::Shared::Tools {

class QMTweenDocumentation {
public:
    QMTweenDocumentation() = delete;

    // Opens "file://" + the first "QMTweenEasingTypes.html" found in the application's data folder
    // and its sub-folders; logs the error "HTML file not found in the project folder." when there is
    // none.
    static void OpenEasingTypes();
};

}  // namespace Quillmarsh::Shared::Tools
