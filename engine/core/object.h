#pragma once
// The root of everything the engine tracks by identity: scene objects, components and assets.
//
// Every live Object owns a slot in a process-wide table; a slot carries a generation that changes when
// its object dies. A Ref<T> remembers the slot and generation it was made from, so once its target is
// destroyed it reads as null instead of dangling. Generations are never reused for the same slot (a
// slot that has used them all is retired), and instance ids are never reused at all.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class ClassInfo;
class FieldVisitor;
struct LifecycleAccess;

enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
inline HideFlags operator|(HideFlags a, HideFlags b) { return HideFlags(uint32_t(a) | uint32_t(b)); }
inline HideFlags operator&(HideFlags a, HideFlags b) { return HideFlags(uint32_t(a) & uint32_t(b)); }

// Raised when a script dereferences a null or destroyed reference. The frame loop catches it, logs it
// with the script's name, and carries on with the other scripts.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void throwNullReference(const std::type_info& type);

namespace detail {
struct ObjectAccess;
// The generation of each slot's live object, 0 for a free slot; every Ref reads it. Kept up to date by
// the slot table (object.cpp), which is never freed.
struct LiveGenerations {
    const uint32_t* data = nullptr;
    uint32_t size = 0;
};
inline LiveGenerations liveGenerations;
inline uint32_t slotGeneration(uint32_t slot) { return slot < liveGenerations.size ? liveGenerations.data[slot] : 0; }
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within the run, never reused, always positive; once the ids are used up, creating an
    // object throws std::overflow_error.
    int instanceId() const { return id_; }
    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    HideFlags hideFlags = HideFlags::None;

    static const ClassInfo& staticClass();
    virtual const ClassInfo& classInfo() const { return staticClass(); }
    // Lists the reflected fields of this object, base classes first.
    virtual void visitFields(FieldVisitor&) {}

    // True once destruction has been requested for the end of the frame (or by a delay that ran out).
    bool isDestroyPending() const { return destroyPending_; }

protected:
    Object();

private:
    friend struct detail::ObjectAccess;
    friend struct LifecycleAccess;
    template <class T>
    friend class Ref;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int id_ = 0;
    bool destroyPending_ = false;
    std::string name_;
};

namespace detail {
template <class T>
const Object* asObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(p);
    else return dynamic_cast<const Object*>(p);
}
}  // namespace detail

// A non-owning reference that reads as null once its target is destroyed. T may be an Object type or
// an interface implemented by Objects.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    T* get() const { return ptr_ && detail::slotGeneration(slot_) == generation_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throwNullReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (const Object* o = p ? detail::asObject(p) : nullptr) {
            slot_ = o->slot_;
            generation_ = o->generation_;
        } else {
            ptr_ = nullptr;
            slot_ = generation_ = 0;
        }
    }

    // Equal when both read as the same live object, or both read as null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Identity of the referenced slot, valid even after the target died (for hashing).
    uint64_t key() const { return (uint64_t(slot_) << 32) | generation_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// True when the pointer is null or its object has been destroyed.
template <class T>
bool isNull(const Ref<T>& r) {
    return !r;
}

// Destroys an object at the end of the frame, or after `delaySeconds` of scaled time. Several requests
// may be made; the earliest wins. Destroying a destroyed or null object does nothing.
void destroy(Object* object, float delaySeconds = 0.0f);
template <class T>
void destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
    if (T* p = object.get()) destroy(const_cast<Object*>(detail::asObject(p)), delaySeconds);
}
inline void destroy(Object& object, float delaySeconds = 0.0f) { destroy(&object, delaySeconds); }
// Destroys at once, inside the call. For edit-time tools and for objects nothing else iterates.
void destroyImmediate(Object* object);

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<uint64_t>{}(r.key()); }
};
