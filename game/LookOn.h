#pragma once
// Points the look-at camera on its object at the nearest target marker: the objects tagged "Target"
// when the scene starts (markers made later are not considered). Without a marker left the camera
// keeps its target.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class LookAtCamera;
class Transform;
}  // namespace engine

class LookOn : public engine::ScriptBehaviour {
    ENGINE_CLASS(LookOn, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Enemy;  // the target markers
    engine::Ref<engine::LookAtCamera> lookCamera;        // on the same object
    ENGINE_FIELDS_OUT_OF_LINE()

    // The marker nearest to this object among those that still exist, the earlier one on equal
    // distances; null without any.
    engine::Ref<engine::Transform> NeasrstEnemy() const;

protected:
    void start() override;
    void update() override;
};
