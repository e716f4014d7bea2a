#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Local values are stored; world values are derived through the parents on every read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

enum class Space { World, Self };

namespace detail {
// Counts writes to any transform's pose, scale or parent. Facilities that keep world poses of their
// own (physics) compare it with the count they last synced at, to skip re-reading unchanged scenes.
inline uint64_t transformWrites = 0;
// True when `t` or one of its parents was written after the count stood at `writes`.
bool movedSince(const Transform& t, uint64_t writes);
}  // namespace detail

class Transform final : public Component {
    ENGINE_CLASS(Transform, Component)
public:
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        written();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        written();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        written();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    // World scale, exact without skew.
    Vector3 lossyScale() const;
    void setPositionAndRotation(Vector3 p, Quaternion q) { setPosition(p); setRotation(q); }
    void setLocalPositionAndRotation(Vector3 p, Quaternion q) { setLocalPosition(p); setLocalRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns so that forward points along `direction` (no change for a zero direction).
    void setForward(Vector3 direction);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(Vector3 p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
    Vector3 transformVector(Vector3 v) const { return localToWorldMatrix().multiplyVector(v); }
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
    Vector3 inverseTransformVector(Vector3 v) const { return worldToLocalMatrix().multiplyVector(v); }
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

    // ---- hierarchy (non-owning pointers, valid until the hierarchy changes) --------------------
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
    // world pose is kept, else the local values are. Parenting under a descendant is refused.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;  // null outside [0, childCount)
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;  // true for itself too
    int getSiblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    void detachChildren();

    void visitFields(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend struct LifecycleAccess;
    friend struct CloneAccess;
    friend struct LoaderAccess;
    friend struct CloneAttach;
    friend bool detail::movedSince(const Transform&, uint64_t);
    void written() { lastWrite_ = ++detail::transformWrites; }
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;       // non-owning
    std::vector<Transform*> children_;  // non-owning, in order
    uint64_t lastWrite_ = 0;            // transformWrites after this one's last write
};

}  // namespace engine
