/*
 * Records the local pose of the skeleton's bones in start, then subscribes to the character's
 * reset event so that Restore writes the pose back whenever it fires.
 */
#include "dismemberment/demo/DemoRestPose.h"

#include "engine/physics/rigidbody.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane::Demo {

void DemoRestPose::start() {
    rendvane_ = getComponent<Rendvane>();
    if (!rendvane_ || !rendvane_->smr) return;
    for (const engine::Ref<engine::Transform>& bone : rendvane_->smr->bones)
        if (bone) poses_.push_back({bone, bone->localPosition(), bone->localRotation()});
    subscription_ = rendvane_->OnCharacterReset.subscribe([this] { Restore(); });
}

// The callback captures this, so it must not outlive the object. The id is still -1 if start
// returned early.
void DemoRestPose::onDestroy() {
    if (rendvane_ && subscription_ >= 0) rendvane_->OnCharacterReset.unsubscribe(subscription_);
}

void DemoRestPose::Restore() {
    for (const BonePose& pose : poses_) {
        if (!pose.bone) continue;
        pose.bone->setLocalPosition(pose.position);
        pose.bone->setLocalRotation(pose.rotation);
        if (const engine::Ref<engine::Rigidbody> body = pose.bone->gameObject().getComponent<engine::Rigidbody>()) {
            // Without this, speed left from the fall would carry the bone out of the restored
            // pose.
            body->setVelocity(engine::Vector3::zero());
            body->setAngularVelocity(engine::Vector3::zero());
        }
    }
}

}  // namespace Quillmarsh::Rendvane::Demo
