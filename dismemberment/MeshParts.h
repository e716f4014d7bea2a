#pragma once
// An edit-time preview that spreads a set of part objects apart along local x (both ways) and y (the
// way seperationDirection.y points), by an amount driven from the editor's slider.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class MeshParts : public engine::ScriptBehaviour {
    ENGINE_CLASS(MeshParts, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> meshParts;
    // How far a part may move along local x and y.
    engine::Vector2 seperationDirection{1, 1};
    float seperationSlider = 0;
    // Per part with a mesh renderer, the centre of its world bounds in the part's own local space.
    std::vector<engine::Vector3> localBoundsPositions;
    float maxDistanceX = 0;
    float maxDistanceY = 0;
    ENGINE_FIELDS(meshParts, seperationDirection, seperationSlider, localBoundsPositions, maxDistanceX, maxDistanceY)

    // Rebuilds the stored positions when their count differs from the parts', then places part i at
    // (sign(x) * clamp01(slider * |x| / maxDistanceX) * direction.x,
    //  clamp01(slider * |y / maxDistanceY|) * direction.y, 0) for its stored position (x, y). Parts
    // beyond the stored positions (those without a mesh renderer shorten the list) are left in place,
    // and an axis whose largest distance is 0 does not move.
    void ApplySeperation();

private:
    void CreateLocalBoundsPositions();
    void GetMaxDistance();
};

}  // namespace Quillmarsh::Rendvane
