#pragma once
// Static copies of a character's extra skinned renderers (clothes, armour), made when the bone they
// hang on is cut or when the character explodes. A copied renderer stays disabled until the character
// reset, so it is not copied twice; all copies of one skinned child bake into the same mesh.

#include <vector>

#include "engine/core/transform.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

class SkinnedChildren {
public:
    SkinnedChildren() = delete;

    // Copies of every enabled skinned child; returns their transforms.
    static std::vector<engine::Ref<engine::Transform>> CreateSkinnedChildren(Rendvane& _rendvane);
    // Copies of the enabled skinned children whose root bone is `bone`, lies below it, or lies above
    // it (a shirt rooted at the spine is copied whole when an arm is cut).
    static std::vector<engine::Ref<engine::Transform>> CreateSkinnedChildrenForBone(Rendvane& _rendvane,
                                                                                    const engine::Transform& bone);
};

}  // namespace Quillmarsh::Rendvane
