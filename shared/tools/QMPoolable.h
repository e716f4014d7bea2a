#pragma once
// The component every pooled object carries: the template it was made from, whether it waits in its
// pool, and the hooks that run when the pool hands the object out and takes it back.

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Shared::Tools {

class QMPool;

class QMPoolable : public engine::ScriptBehaviour {
    ENGINE_CLASS(QMPoolable, engine::ScriptBehaviour)
public:
    // The template this object was made from; written by QMPool::Get and QMPool::Preload on every
    // QMPoolable of the object. Not serialized: a copy of a pooled object has none until a pool
    // stamps it.
    engine::Ref<engine::GameObject> sourceTemplate;
    // The object waits in its pool. A new component starts waiting; Get clears it, Release sets it.
    bool pooled = true;

    // Returns this component's object to its pool (QMPool::Release).
    void Release();

    ENGINE_FIELDS(pooled)

protected:
    friend class QMPool;
    // After the object has been taken from its pool and activated.
    virtual void OnPoolSpawn() {}
    // Before the object goes back into its pool.
    virtual void OnPoolUnSpawn() {}
};

}  // namespace Quillmarsh::Shared::Tools
