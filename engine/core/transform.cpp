/*
 * Derives world pose and scale by walking up the parent links, and turns world values back into
 * local ones when they are set. World setters go through the current parent, so reparenting must
 * read the old world values before it changes the link. Pose and parent changes call written(),
 * which stamps this transform alone; movedSince() finds a parent's change by checking the
 * ancestors as well. Parent and child pointers mirror each other and are updated together in
 * setParent().
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/detail/lifecycle.h"
#include "engine/core/log.h"

namespace engine {

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().multiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().multiplyPoint3x4(p) : p;
    written();
}

Quaternion Transform::rotation() const {
    // Composed from rotations alone, so parent scale has no influence; normalizing stops rounding
    // errors from building up along the chain.
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    q = q.normalized();
    // Solves parent * local = q for local, hence the inverse on the left.
    localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q;
    written();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Remove the world rotation from the world matrix and read the diagonal.
    const Matrix4x4 rs = Matrix4x4::rotate(Quaternion::inverse(rotation())) * localToWorldMatrix();
    return {rs(0, 0), rs(1, 1), rs(2, 2)};
}

void Transform::setForward(Vector3 direction) {
    // A direction shorter than about 0.00001 has no usable heading, so the rotation stays.
    if (direction.sqrMagnitude() < 1e-10f) return;
    setRotation(Quaternion::lookRotation(direction, Vector3::up()));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::translate(Vector3 delta, Space space) {
    // Self turns delta by the world rotation but does not scale it, so the distance moved is in
    // world units.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion q = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    const Vector3 worldAxis = space == Space::Self ? transformDirection(axis) : axis;
    setRotation(Quaternion::angleAxis(degrees, worldAxis) * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::angleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same rotation, so it keeps
    // its side toward the point.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 d = worldPosition - position();
    if (d.sqrMagnitude() < 1e-10f) return;
    setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // isChildOf() is true for the object itself, so self-parenting is refused too. A cycle would
    // make the loops over parent links endless.
    if (newParent && newParent->isChildOf(*this)) {
        Log::warning("Cannot parent '" + name() + "' under its own descendant '" + newParent->name() + "'");
        return;
    }
    // Must be read before parent_ changes, since these values derive through it.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    // Stamped even when the local values stay, because a new parent alone can change the world
    // pose.
    written();
    detail::hierarchyChanged();
    // Appended, so the object becomes the last sibling.
    if (parent_) parent_->children_.push_back(this);

    // A child lives in its parent's scene.
    if (newParent && newParent->gameObject().scene_ != gameObject().scene_)
        detail::setObjectScene(gameObject(), newParent->gameObject().scene_);

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // World scale 6 under a parent of scale 2 gives local 3. On an axis where the parent's
        // scale is 0, the world value is stored undivided.
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    detail::syncActivation(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Descends one name per step. An empty path returns this transform. Only the first child with a
// matching name is followed, so a later sibling of the same name is not tried when the rest of the
// path fails.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::getSiblingIndex() const {
    if (!parent_) {
        int i = 0;
        // Roots have no sibling list, so the index is the number of live parentless objects ahead
        // in the scene's object list.
        for (auto& o : detail::sceneOf(gameObject()).objects) {
            if (!o) continue;
            if (&o->transform() == this) return i;
            if (!o->transform().parent_) ++i;
        }
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal: with three children the size is now 2, so index 2 or more means
    // last. setAsLastSibling() relies on this when it passes the full count.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::detachChildren() {
    // Iterates over a copy, because setParent() erases each child from children_.
    const std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->setParent(nullptr, true);
}

namespace detail {
bool movedSince(const Transform& t, uint64_t writes) {
    for (const Transform* p = &t; p; p = p->parent_)
        if (p->lastWrite_ > writes) return true;
    return false;
}
}  // namespace detail

void Transform::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    // Visitors receive the members' addresses, so a write through them bypasses normalization and
    // written().
    v.field("localPosition", typeOf<Vector3>(), &localPosition_);
    v.field("localRotation", typeOf<Quaternion>(), &localRotation_);
    v.field("localScale", typeOf<Vector3>(), &localScale_);
}

}  // namespace engine
