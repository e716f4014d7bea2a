#pragma once
// A hittable piece of a character that knows which bone it is: a bone, a chunk of a cut-off part, or a
// piece of a hit rig. Adds the cut by position alone to IRendObjectParent.

#include "dismemberment/IRendObjectParent.h"

namespace Quillmarsh::Rendvane {

class IRendObject : public IRendObjectParent {
public:
    using IRendObjectParent::ExecuteCut;
    virtual void ExecuteCut(engine::Vector3 position) = 0;
    virtual void ExecuteCut(engine::Vector3 position, engine::Vector3 force) = 0;
    virtual void ExecuteCut(engine::Vector3 position, engine::Ref<engine::GameObject>& detachedObject) = 0;
    virtual void ExecuteCut(engine::Vector3 position, engine::Vector3 force,
                            engine::Ref<engine::GameObject>& detachedObject) = 0;
};

}  // namespace Quillmarsh::Rendvane
