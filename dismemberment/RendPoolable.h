#pragma once
// The pooled-part component: besides what every pooled object carries, the instance id of the
// dismemberment component that took the part from the pool (its owner id).

#include <cstdint>

#include "shared/tools/QMPoolable.h"

namespace Quillmarsh::Rendvane {

class RendPoolable : public Shared::Tools::QMPoolable {
    ENGINE_CLASS(RendPoolable, Shared::Tools::QMPoolable)
public:
    int32_t m_InstanceID = 0;
    ENGINE_FIELDS(m_InstanceID)
};

}  // namespace Quillmarsh::Rendvane
