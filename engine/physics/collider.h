#pragma once
// Colliders: the shapes through which an object takes part in physics.
//
// A collider follows its object's transform, scale included: the physics world re-reads the pose at
// every fixed step, before any query once a transform was written, and at once when a shape field is
// set. Scale
// rules: a box's size is multiplied per axis by the absolute world scale; a sphere's radius by the
// largest absolute scale; a capsule's height by the scale along its axis and its radius by the larger
// of the two other scales. The centre is a point in the object's local space (scaled and rotated with
// it).
//
// A collider takes part in physics (collisions, queries, trigger contacts) only while it is enabled,
// on an active object in a running scene, and its shape and pose are valid. A shape with a zero,
// negative or non-finite size, an object whose scale is zero on an axis (not invertible) or whose
// position or rotation is not finite: the collider logs a warning once and takes part in nothing
// until the problem is gone.
//
// A collider on an object with a rigid body, or under one in the hierarchy, moves with that body;
// every other collider is static (it still follows its transform when a script moves it).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/physics/detail/shape_geometry.h"

namespace engine {

class PhysicMaterial;
class Rigidbody;

namespace detail {
class PhysicsWorld;
struct ColliderState;
}  // namespace detail

class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)
public:
    ~Collider() override;

    // A trigger has no collision response: it reports contacts to the scripts of both objects with
    // every other collider in the world that it overlaps after a physics step (triggers and character
    // controllers included; not colliders of its own object or of its own rigid body): onTriggerEnter
    // at the first step of an overlap, onTriggerStay at each later one, onTriggerExit at the first
    // step without it. A collider that leaves the world (switched off, deactivated) ends its contacts,
    // with their exits at the next step; a destroyed one ends them without exits. Off by default.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // The surface's friction and bounciness; null uses the defaults of PhysicMaterial. The collider
    // holds a reference only; the material is an asset.
    const Ref<PhysicMaterial>& material() const { return material_; }
    void setMaterial(Ref<PhysicMaterial> material);

    // Enabled, on an active object, with a valid shape and pose: the collider takes part in physics.
    bool isInWorld() const;
    // World-space bounds of the shape as physics placed it; zero size at the object's position while
    // the collider is not in the world.
    Bounds bounds() const;
    // The rigid body this collider moves with (on its object or the nearest parent); null for a
    // static collider or one that is not in the world.
    Ref<Rigidbody> attachedRigidbody() const;
    // Appends the shape's surface as world-space triangles (outward winding; spheres and capsules
    // coarsely tessellated), for debug views and navigation building. Nothing when not in the world.
    void appendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    void visitFields(FieldVisitor& v) override;

protected:
    Collider();
    void engineEnable() override;
    void engineDisable() override;

    // Describes the shape in the object's frame for the absolute world scale `scale`. Returns false
    // with `problem` set when the fields make no valid shape.
    virtual bool describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const = 0;
    // True when what the shape is made from (a mesh) changed since describe last read it; the world
    // otherwise re-reads a collider only when its transform or a parent moved.
    virtual bool shapeSourceChanged() const { return false; }
    // Shape setters call this: the world rebuilds the shape at once.
    void shapeChanged();

private:
    friend class detail::PhysicsWorld;
    bool isTrigger_ = false;
    Ref<PhysicMaterial> material_;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
