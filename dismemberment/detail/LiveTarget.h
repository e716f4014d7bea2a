#pragma once
// Routing to a component that is gone, or whose destruction has been requested for the end of the
// frame, reaches nothing.

#include "engine/core/object.h"

namespace Quillmarsh::Rendvane::detail {

template <class T>
T* LiveTarget(const engine::Ref<T>& target) {
    T* p = target.get();
    return p && !p->isDestroyPending() ? p : nullptr;
}

}  // namespace Quillmarsh::Rendvane::detail
