#pragma once
// The base of every start module: it decides when its host starts executing, by calling the host's
// execute callback it is handed. See QMTriggerClassBase for the operations.

#include "shared/tools/QMTriggerClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteClassBase : public QMTriggerClassBase {
    ENGINE_CLASS(QMExecuteClassBase, QMTriggerClassBase)
protected:
    QMExecuteClassBase() = default;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
