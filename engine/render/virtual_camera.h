#pragma once
// The virtual-camera rig: virtual cameras place themselves each frame, and the live one moves the real
// camera (the main camera, tagged "MainCamera") to its pose, after the scripts' lateUpdate.
//
// Switching is by activation: the live camera is the one with the highest priority among the enabled
// virtual cameras on active objects; on equal priority the one enabled most recently wins. So
// deactivating the live camera's object hands the view to the next one, and activating a camera of
// the same priority takes it over.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/runtime/runtime.h"

namespace engine {

class VirtualCamera : public Behaviour {
    ENGINE_CLASS(VirtualCamera, Behaviour)
public:
    ~VirtualCamera() override;
    int priority = 10;
    ENGINE_FIELDS(priority)

    // True when this camera drives the real camera.
    bool isLive() const;
    // The camera that drives the real camera now; null when no virtual camera is enabled.
    static Ref<VirtualCamera> live();

    // Places this camera's own object for the frame; the rig calls it.
    virtual void updatePose() {}

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class VirtualCameraSystem;
    uint64_t enabledOrder_ = 0;
    bool registered_ = false;
};

// Frames a target from behind: the camera keeps its own orientation and stands `cameraDistance` back
// from the target along its forward axis. Without a target it stays where it is.
class FollowCamera : public VirtualCamera {
    ENGINE_CLASS(FollowCamera, VirtualCamera)
public:
    Ref<Transform> follow;
    float cameraDistance = 3;  // framing distance in units, [Limit: >= 0]; a negative value frames at 0
    ENGINE_FIELDS(follow, cameraDistance)

    void updatePose() override;
};

// Stays where its object is and turns to face its target. Without a target it keeps its rotation.
class LookAtCamera : public VirtualCamera {
    ENGINE_CLASS(LookAtCamera, VirtualCamera)
public:
    Ref<Transform> lookAt;
    ENGINE_FIELDS(lookAt)

    void updatePose() override;
};

class VirtualCameraSystem final : public System {
public:
    VirtualCameraSystem() : System(100) {}
    void lateUpdate() override;

    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);
    // The camera that wins by priority and then by recency; null when none is enabled.
    VirtualCamera* live() const;

private:
    std::vector<VirtualCamera*> cameras_;  // non-owning; registered while enabled
    uint64_t nextOrder_ = 1;
};

}  // namespace engine
