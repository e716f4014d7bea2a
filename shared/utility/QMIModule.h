#pragma once
// What every trigger module tells the editor about itself.

#include <string>

namespace Quillmarsh::Shared::Utility {

class QMIModule {
public:
    virtual ~QMIModule() = default;
    // The module's display name.
    virtual std::string ModuleName() const = 0;
    // Its help text.
    virtual std::string ModuleInfo() const = 0;
};

}  // namespace Quillmarsh::Shared::Utility
