/*
 * Looks the help page up afresh on every call and opens the first match.
 */
#include "shared/tools/QMTweenDocumentation.h"

#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace Quillmarsh::Shared::Tools {

void QMTweenDocumentation::OpenEasingTypes() {
    const std::vector<std::string> found =
        engine::Storage::findFiles(engine::Storage::dataPath(), "QMTweenEasingTypes.html");
    // This must come before found.front(), which is undefined on an empty vector.
    if (found.empty()) {
        engine::Log::error("HTML file not found in the project folder.");
        return;
    }
    engine::Storage::openUrl("file://" + found.front());
}

}  // namespace Quillmarsh::Shared::Tools
