/*
 * Turns the box's size and centre into the scaled shape that physics uses, refusing values that
 * are not finite or a size that is not positive. On awake the box takes its measures from the
 * object's mesh, unless they came with loaded or cloned data.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"

namespace engine {

using detail::absolute;

void BoxCollider::setSize(Vector3 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::engineAwake() {
    // Relies on onLoaded() or onCloned() having run before this; otherwise the mesh bounds would
    // replace the stored size and centre.
    if (fromData_) return;
    Ref<MeshFilter> filter = getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    size_ = mesh->bounds().size();
    center_ = mesh->bounds().center;
}

void BoxCollider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("size", typeOf<Vector3>(), &size_);
    v.field("center", typeOf<Vector3>(), &center_);
}

bool BoxCollider::describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const {
    if (!size_.isFinite() || !(size_.x > 0.0f && size_.y > 0.0f && size_.z > 0.0f)) {
        problem = "the box size must be positive on every axis";
        return false;
    }
    if (!center_.isFinite()) {
        problem = "the centre is not finite";
        return false;
    }
    out.kind = detail::ShapeKind::Box;
    // A size of 2 under a scale of -3 gives a half extent of 3. The centre below keeps the sign,
    // so it moves to the mirrored side.
    out.halfExtents = Vector3::scale(size_, absolute(scale)) * 0.5f;
    out.center = Vector3::scale(center_, scale);
    return true;
}

}  // namespace engine
