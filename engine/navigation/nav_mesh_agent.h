#pragma once
// A navigation-mesh agent: steers its object along the navigation mesh toward a destination.
//
// Each frame, after the scripts' update and the routines, the agent accelerates toward the next
// corner of its path (the steering target), slowing down so that it stops within the stopping
// distance of the destination, and turns toward its direction of travel. Writing the velocity
// overrides the steering for the next step, which moves by exactly that velocity (along the mesh):
// this is how root motion drives an agent. With position updates off the agent moves on its own
// (nextPosition) and leaves the object where it is; with rotation updates off it does not turn it.
//
// The agent finds its place on the mesh from its object's position when it is enabled, when the mesh
// is rebuilt and when something else moves the object. A destination off the mesh snaps to the
// nearest point of the mesh; an unreachable one gives a partial path to the closest reachable point.
// Disabling the agent drops its path; enabled again it works as before once given a destination.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

namespace detail {
struct AgentPath;
}

class NavMeshAgent : public Behaviour {
    ENGINE_CLASS(NavMeshAgent, Behaviour)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // top speed, units per second
    float angularSpeed = 120.0f;  // turn rate toward the direction of travel, degrees per second
    float acceleration = 8.0f;    // units per second squared
    float stoppingDistance = 0.0f;  // stops this far from the destination, units
    bool updatePosition = true;   // the agent moves its object
    bool updateRotation = true;   // the agent turns its object
    ENGINE_FIELDS(speed, angularSpeed, acceleration, stoppingDistance, updatePosition, updateRotation)

    // Plans a path to `target` (snapped onto the mesh). False, with a warning, and nothing changed for
    // a target that is not finite or not near the mesh, or while the agent is disabled or off the mesh.
    bool setDestination(Vector3 target);
    // The snapped destination; the object's position while there is none.
    Vector3 destination() const;
    // Forgets the path and the destination; the agent slows down to a stop.
    void resetPath();

    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;  // PathInvalid without a path
    // Distance along the path to its end; 0 without a path.
    float remainingDistance() const;
    // The next corner of the path; the agent's own position without a path.
    Vector3 steeringTarget() const;

    // The current velocity in units per second; written, it is used as is for the next step.
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    // The velocity the steering asks for.
    Vector3 desiredVelocity() const;
    // Where the agent is on the mesh (equal to the object's position while position updates are on).
    Vector3 nextPosition() const;
    bool isOnNavMesh() const;

    // One step of `deltaTime` seconds; the navigation pass calls this.
    void step(float deltaTime);

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    bool place();
    bool plan();
    void refreshCorners();
    void warnOnce(int kind, const char* text);

    std::unique_ptr<detail::AgentPath> path_;
    bool registered_ = false;
    friend class NavigationSystem;
    detail::ListHook systemHook_;  // place in the navigation pass
    unsigned warned_ = 0;
};

}  // namespace engine
