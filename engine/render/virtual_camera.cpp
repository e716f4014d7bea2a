/*
 * Lets several virtual cameras compete to place the main camera. Enabled ones register with a
 * system that, in each late update, refreshes their poses, picks the winner by priority and copies
 * its position and rotation to the main camera. The system keeps plain pointers, so a camera has
 * to leave the list when it is disabled or destroyed.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

VirtualCamera::~VirtualCamera() {
    // The runtime may already be gone at destruction, so it is checked first. findSystem is used
    // so that a missing system is simply skipped.
    if (registered_ && Runtime::exists())
        if (auto* sys = Runtime::current().findSystem<VirtualCameraSystem>()) sys->remove(*this);
}

void VirtualCamera::engineEnable() {
    Runtime::current().system<VirtualCameraSystem>().add(*this);
    registered_ = true;
}

void VirtualCamera::engineDisable() {
    if (registered_)
        if (auto* sys = Runtime::current().findSystem<VirtualCameraSystem>()) sys->remove(*this);
    registered_ = false;
}

bool VirtualCamera::isLive() const {
    auto* sys = Runtime::exists() ? Runtime::current().findSystem<VirtualCameraSystem>() : nullptr;
    return sys && sys->live() == this;
}

Ref<VirtualCamera> VirtualCamera::live() {
    auto* sys = Runtime::exists() ? Runtime::current().findSystem<VirtualCameraSystem>() : nullptr;
    return sys ? Ref<VirtualCamera>(sys->live()) : Ref<VirtualCamera>();
}

void FollowCamera::updatePose() {
    const Transform* target = follow.get();
    if (!target) return;
    Transform& t = transform();
    const float distance = std::isfinite(cameraDistance) ? std::max(0.0f, cameraDistance) : 0.0f;
    // Steps back along the camera's own forward direction and leaves its rotation alone: target at
    // the origin, forward (0, 0, 1) and distance 10 give (0, 0, -10).
    t.setPosition(target->position() - t.forward() * distance);
}

void LookAtCamera::updatePose() {
    const Transform* target = lookAt.get();
    if (!target) return;
    Transform& t = transform();
    const Vector3 d = target->position() - t.position();
    // Closer than about 1e-5 units there is no usable direction, so the old rotation stays.
    if (d.sqrMagnitude() > 1e-10f) t.setRotation(Quaternion::lookRotation(d));
}

void VirtualCameraSystem::add(VirtualCamera& camera) {
    // The number is renewed even for a camera already listed, making it the most recently enabled
    // one.
    camera.enabledOrder_ = nextOrder_++;
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void VirtualCameraSystem::remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

VirtualCamera* VirtualCameraSystem::live() const {
    VirtualCamera* best = nullptr;
    // Ties go to the camera enabled last: priorities 10, 10, 5 with orders 0, 1, 2 pick the
    // second.
    for (VirtualCamera* c : cameras_)
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledOrder_ > best->enabledOrder_))
            best = c;
    return best;
}

void VirtualCameraSystem::lateUpdate() {
    if (cameras_.empty()) return;
    // Every enabled camera keeps its pose current, so a switch shows the new view at once.
    const std::vector<VirtualCamera*> cameras = cameras_;
    // Walks a copy because updatePose may change the list. The lookup skips cameras removed
    // meanwhile, whose pointers may no longer be valid.
    for (VirtualCamera* c : cameras)
        if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) c->updatePose();
    VirtualCamera* winner = live();
    if (!winner) return;
    Ref<Camera> main = Camera::main();
    if (!main) return;
    const Transform& from = winner->transform();
    main->transform().setPositionAndRotation(from.position(), from.rotation());
}

}  // namespace engine
