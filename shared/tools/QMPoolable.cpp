/*
 * Forwards to the pool, which finds the template through the components.
 */
#include "shared/tools/QMPoolable.h"

#include "shared/tools/QMPool.h"

namespace Quillmarsh::Shared::Tools {

void QMPoolable::Release() { QMPool::Release(engine::Ref<engine::GameObject>(&gameObject())); }

}  // namespace Quillmarsh::Shared::Tools
