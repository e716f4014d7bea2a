#pragma once
// The base of every stop module: it decides when its host stops executing, by calling the host's
// stop callback it is handed. See QMTriggerClassBase for the operations.

#include "shared/tools/QMTriggerClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopClassBase : public QMTriggerClassBase {
    ENGINE_CLASS(QMStopClassBase, QMTriggerClassBase)
protected:
    QMStopClassBase() = default;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
