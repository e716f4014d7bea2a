#pragma once
// The part pool shared by every dismemberment component: one engine pool for the part template,
// registered with the shared pool registry. A part taken from it is stamped with the owner id of the
// component that took it, and a component returns only parts carrying its own id.
//
// A returned part is stripped back to its template's components: its mesh filter (mesh cleared), its
// mesh renderer (no materials), its transform, RendPoolable and RendTags (these exact types) stay;
// every other component on the object itself is destroyed. It is then detached, kept across scene
// loads, given scale one and deactivated. Its children's components are not touched.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"

namespace Quillmarsh::Rendvane {

class Pool {
public:
    Pool() = delete;

    // Component types that survive a part's return, by exact type: the transform, RendPoolable,
    // RendTags.
    static const std::vector<const engine::ClassInfo*>& excludedCompTypes();

    // Builds the template's pool when the registry has none (the part stripping on return, at most
    // 10000 waiting parts) and tops it up to `preloadAmount` parts in all. Returns the parts the
    // preload added.
    static std::vector<engine::Ref<engine::GameObject>> InitializePool(engine::GameObject& templateObject,
                                                                       int32_t preloadAmount, bool limited);

    // A part from the template's pool, stamped with `instanceID` when it carries a RendPoolable.
    static engine::Ref<engine::GameObject> Get(engine::GameObject& templateObject, int32_t instanceID);
    // Returns the part when it is alive, its scene is loaded, it carries a RendPoolable stamped with
    // `instanceID` and it is not already waiting in its pool; otherwise does nothing and logs nothing.
    static void Release(const engine::Ref<engine::GameObject>& obj, int32_t instanceID);

    // Plain forwards to the shared registry, without stamp or test.
    static engine::Ref<engine::GameObject> Get(engine::GameObject& templateObject);
    static void Release(const engine::Ref<engine::GameObject>& obj);
};

}  // namespace Quillmarsh::Rendvane
