#pragma once
// Demonstration helper: the demo's characters have no animation to pose their skeletons, so after a
// ragdoll the bones would stay where they fell. This keeps the skeleton's pose from wake-up and puts
// it back at each reset of the character's dismemberment component on the same object.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {
class Rendvane;
}

namespace Quillmarsh::Rendvane::Demo {

class DemoRestPose : public engine::ScriptBehaviour {
    ENGINE_CLASS(DemoRestPose, engine::ScriptBehaviour)

protected:
    void start() override;
    void onDestroy() override;

private:
    struct BonePose {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    void Restore();
    std::vector<BonePose> poses_;
    engine::Ref<Rendvane> rendvane_;
    int subscription_ = -1;
};

}  // namespace Quillmarsh::Rendvane::Demo
