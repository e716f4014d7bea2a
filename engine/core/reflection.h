#pragma once
// Reflection, the small form that C++ allows.
//
// A reflected class lists its fields once, in declared order, with ENGINE_FIELDS(...). That single list
// drives everything that treats an object as data: instantiation (clone and remap references), loading
// scenes and data assets from JSON, and copying by reflection. Each field's C++ type maps to a TypeDesc
// (typeOf<T>()) that knows how to copy the value and how to reach the references inside it.
//
//   class Door : public engine::ScriptBehaviour {
//       ENGINE_CLASS(Door, engine::ScriptBehaviour)
//   public:
//       float openAngle = 90;
//       engine::Ref<engine::Transform> hinge;
//       void Open();
//       ENGINE_FIELDS(openAngle, hinge)
//       ENGINE_METHODS(Open)
//   };
//
// Plain serializable structs use ENGINE_RECORD_FIELDS(Type, fields...) instead; polymorphic records
// held by reference derive from engine::Record and use ENGINE_CLASS like components.

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/for_each.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Record;
struct TypeDesc;
class JsonValue;  // opaque view of a JSON value, see scene/json_value.h
class LoadContext;

// What a named operation may receive: nothing, a primitive, a text or an object.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

struct MethodInfo {
    std::string name;
    // Calls the operation on `target`, converting `arg` to the parameter type when there is one.
    std::function<void(Object& target, const MethodArg& arg)> invoke;
};

enum class ClassKind { Object, Record };

class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    ClassKind kind = ClassKind::Object;
    // Null for abstract classes.
    std::function<std::unique_ptr<Object>()> createObject;
    std::function<std::unique_ptr<Record>()> createRecord;
    std::unordered_map<std::string, MethodInfo> methods;
    // Flags that a facility's base class sets for each class derived from it (see describeClass).
    uint32_t traits = 0;

    bool isA(const ClassInfo& other) const;
    // Looks the operation up here and in the base classes.
    const MethodInfo* findMethod(std::string_view method) const;
};

// Class lookup by name, for data files.
namespace TypeRegistry {
void add(const ClassInfo& info);
const ClassInfo* find(std::string_view name);
std::vector<const ClassInfo*> all();
}  // namespace TypeRegistry

// Base of polymorphic records held by reference (for example a list of effect modules).
class Record {
public:
    virtual ~Record() = default;
    static const ClassInfo& staticClass();
    virtual const ClassInfo& classInfo() const { return staticClass(); }
    virtual void visitFields(FieldVisitor&) {}
};

// ---- type descriptors ---------------------------------------------------------------------------

// UInt8 is an unsigned byte; Color32 an 8-bit RGBA colour (engine::Color32).
enum class TypeKind { Bool, Int, UInt, Int64, Float, Double, String, Enum, FloatArray, Ref, List, Record, PolyRecord, Custom, UInt8, Color32 };

class AnyList;

struct TypeDesc {
    TypeKind kind;
    std::string_view name;
    // Deep copy of a value of this type.
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum: read and write as a number. Names are optional ("A", "B" in value order from 0).
    int64_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int64_t) = nullptr;
    const std::string_view* enumNames = nullptr;
    size_t enumNameCount = 0;
    // FloatArray (vectors, quaternions, colours, bounds): number of floats.
    int floatCount = 0;
    // Ref: read the target, and assign one (false when the object is not of the referenced type).
    Object* (*refGet)(const void*) = nullptr;
    bool (*refSet)(void*, Object*) = nullptr;
    const std::type_info* refType = nullptr;
    // List.
    const TypeDesc& (*element)() = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // Record: visit the fields of a value.
    void (*visitRecord)(void*, FieldVisitor&) = nullptr;
    // PolyRecord (std::unique_ptr<R>): the held record, and assigning a new one.
    Record* (*polyGet)(const void*) = nullptr;
    bool (*polySet)(void*, std::unique_ptr<Record>) = nullptr;
    // Custom: loading from JSON and visiting the references inside.
    void (*customLoad)(void*, const JsonValue&, LoadContext&) = nullptr;
    void (*customVisitRefs)(void*, const std::function<void(const TypeDesc&, void*)>&) = nullptr;
    // A new list of `length` value-initialised elements of this type; null for types that cannot be
    // listed this way (flags, lists, and facilities' own types).
    AnyList (*makeList)(size_t length) = nullptr;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, const TypeDesc& type, void* value) = 0;
};

template <class T>
struct TypeOf;  // specialised below and by facilities with value types of their own

// Optional names of an enum's values 0, 1, 2, ...; see ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames {
    static constexpr const std::string_view* names = nullptr;
    static constexpr size_t count = 0;
};

template <class T>
const TypeDesc& typeOf() {
    return TypeOf<std::remove_cv_t<T>>::get();
}

namespace detail {
template <class T>
AnyList makeList(size_t length);
template <class T>
void copyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
// Lists of flags would be std::vector<bool>, whose elements cannot be addressed.
template <class T>
constexpr AnyList (*listMaker())(size_t) {
    if constexpr (std::is_same_v<T, bool>) return nullptr;
    else return &makeList<T>;
}
template <class T, TypeKind K>
struct SimpleType {
    static const TypeDesc& get() {
        static const TypeDesc d{.kind = K, .name = typeid(T).name(), .copy = &copyValue<T>, .makeList = listMaker<T>()};
        return d;
    }
};
template <class T>
struct FloatArrayType {
    static_assert(sizeof(T) % sizeof(float) == 0 && std::is_standard_layout_v<T>);
    static const TypeDesc& get() {
        static const TypeDesc d{.kind = TypeKind::FloatArray,
                                .name = typeid(T).name(),
                                .copy = &copyValue<T>,
                                .floatCount = int(sizeof(T) / sizeof(float)),
                                .makeList = &makeList<T>};
        return d;
    }
};
void copyRecordFields(void* dst, void* src, void (*visit)(void*, FieldVisitor&));
void copyObjectFields(Record& dst, Record& src);
}  // namespace detail

// A list whose element type is known only at run time: a std::vector of that type, reached through
// its descriptor (typeOf<std::vector<T>>()). Copies refer to the same list.
class AnyList {
public:
    AnyList() = default;
    // `length` value-initialised elements of `element`; an empty AnyList (not valid) when that type
    // cannot be listed (see TypeDesc::makeList).
    static AnyList make(const TypeDesc& element, size_t length = 0) {
        return element.makeList ? element.makeList(length) : AnyList();
    }

    bool valid() const { return type_ != nullptr; }
    // The list's descriptor (kind List) and the std::vector it describes; null when not valid.
    const TypeDesc* type() const { return type_; }
    void* value() const { return value_.get(); }
    size_t size() const { return type_ ? type_->listSize(value_.get()) : 0; }
    // The element at `index` (below size()), as the element type's descriptor reads it.
    void* at(size_t index) const {
        assert(index < size() && "AnyList index outside the list");
        return type_->listAt(value_.get(), index);
    }
    // The typed list when the elements are T, else null.
    template <class T>
    std::vector<T>* as() const;

private:
    template <class T>
    friend AnyList detail::makeList(size_t);
    AnyList(const TypeDesc* type, std::shared_ptr<void> value) : type_(type), value_(std::move(value)) {}
    const TypeDesc* type_ = nullptr;
    std::shared_ptr<void> value_;
};

template <> struct TypeOf<bool> : detail::SimpleType<bool, TypeKind::Bool> {};
template <> struct TypeOf<int32_t> : detail::SimpleType<int32_t, TypeKind::Int> {};
template <> struct TypeOf<uint32_t> : detail::SimpleType<uint32_t, TypeKind::UInt> {};
template <> struct TypeOf<int64_t> : detail::SimpleType<int64_t, TypeKind::Int64> {};
template <> struct TypeOf<float> : detail::SimpleType<float, TypeKind::Float> {};
template <> struct TypeOf<double> : detail::SimpleType<double, TypeKind::Double> {};
template <> struct TypeOf<std::string> : detail::SimpleType<std::string, TypeKind::String> {};
template <> struct TypeOf<uint8_t> : detail::SimpleType<uint8_t, TypeKind::UInt8> {};
template <> struct TypeOf<Color32> : detail::SimpleType<Color32, TypeKind::Color32> {};
template <> struct TypeOf<Vector2> : detail::FloatArrayType<Vector2> {};
template <> struct TypeOf<Vector3> : detail::FloatArrayType<Vector3> {};
template <> struct TypeOf<Vector4> : detail::FloatArrayType<Vector4> {};
template <> struct TypeOf<Quaternion> : detail::FloatArrayType<Quaternion> {};
template <> struct TypeOf<Color> : detail::FloatArrayType<Color> {};
template <> struct TypeOf<Bounds> : detail::FloatArrayType<Bounds> {};
template <> struct TypeOf<Rect> : detail::FloatArrayType<Rect> {};
template <> struct TypeOf<Matrix4x4> : detail::FloatArrayType<Matrix4x4> {};

template <class E>
    requires std::is_enum_v<E>
struct TypeOf<E> {
    static const TypeDesc& get() {
        static const TypeDesc d{.kind = TypeKind::Enum,
                                .name = typeid(E).name(),
                                .copy = &detail::copyValue<E>,
                                .enumGet = [](const void* p) { return int64_t(*static_cast<const E*>(p)); },
                                .enumSet = [](void* p, int64_t v) { *static_cast<E*>(p) = E(v); },
                                .enumNames = EnumNames<E>::names,
                                .enumNameCount = EnumNames<E>::count,
                                .makeList = &detail::makeList<E>};
        return d;
    }
};

template <class T>
struct TypeOf<Ref<T>> {
    static const TypeDesc& get() {
        static const TypeDesc d{
            .kind = TypeKind::Ref,
            .name = typeid(Ref<T>).name(),
            .copy = &detail::copyValue<Ref<T>>,
            .refGet = [](const void* p) -> Object* {
                T* t = static_cast<const Ref<T>*>(p)->get();
                return t ? const_cast<Object*>(detail::asObject(t)) : nullptr;
            },
            .refSet = [](void* p, Object* o) -> bool {
                auto& r = *static_cast<Ref<T>*>(p);
                if (!o) {
                    r.reset();
                    return true;
                }
                T* t = dynamic_cast<T*>(o);
                if (!t) return false;
                r.reset(t);
                return true;
            },
            .refType = &typeid(T),
            .makeList = &detail::makeList<Ref<T>>};
        return d;
    }
};

template <class T>
struct TypeOf<std::vector<T>> {
    static const TypeDesc& get() {
        static const TypeDesc d{
            .kind = TypeKind::List,
            .name = typeid(std::vector<T>).name(),
            .copy =
                [](void* dst, const void* src) {
                    auto& a = *static_cast<std::vector<T>*>(dst);
                    auto& b = *static_cast<std::vector<T>*>(const_cast<void*>(src));
                    a.clear();
                    a.resize(b.size());
                    const TypeDesc& e = typeOf<T>();
                    for (size_t i = 0; i < b.size(); ++i) e.copy(&a[i], &b[i]);
                },
            .element = &typeOf<T>,
            .listSize = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); },
            .listResize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); },
            .listAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; }};
        return d;
    }
};
// std::vector<bool> has no addressable elements; reflected flag lists use std::vector<uint8_t>-like
// storage instead.
template <>
struct TypeOf<std::vector<bool>>;

template <class R>
    requires std::is_base_of_v<Record, R>
struct TypeOf<std::unique_ptr<R>> {
    static const TypeDesc& get() {
        static const TypeDesc d{
            .kind = TypeKind::PolyRecord,
            .name = typeid(std::unique_ptr<R>).name(),
            .copy =
                [](void* dst, const void* src) {
                    auto& a = *static_cast<std::unique_ptr<R>*>(dst);
                    auto* b = static_cast<const std::unique_ptr<R>*>(src)->get();
                    a.reset();
                    if (!b || !b->classInfo().createRecord) return;
                    std::unique_ptr<Record> fresh = b->classInfo().createRecord();
                    if (auto* typed = dynamic_cast<R*>(fresh.get())) {
                        fresh.release();
                        a.reset(typed);
                        detail::copyObjectFields(*a, *const_cast<R*>(b));
                    }
                },
            .polyGet = [](const void* p) -> Record* { return static_cast<const std::unique_ptr<R>*>(p)->get(); },
            .polySet = [](void* p, std::unique_ptr<Record> r) -> bool {
                auto& a = *static_cast<std::unique_ptr<R>*>(p);
                if (!r) {
                    a.reset();
                    return true;
                }
                auto* typed = dynamic_cast<R*>(r.get());
                if (!typed) return false;
                r.release();
                a.reset(typed);
                return true;
            },
            .makeList = &detail::makeList<std::unique_ptr<R>>};
        return d;
    }
};

// ---- operations on reflected values -------------------------------------------------------------

struct FieldRef {
    std::string_view name;
    const TypeDesc* type;
    void* value;
};
std::vector<FieldRef> fieldsOf(Object& object);
std::vector<FieldRef> fieldsOf(Record& record);
// Copies every reflected field of `src` into `dst`; both must be of the same class.
void copyFields(Object& dst, Object& src);
// Calls `fn` for every reference slot inside a value (through lists, records and held records).
void forEachRef(const TypeDesc& type, void* value, const std::function<void(const TypeDesc&, void*)>& fn);
void forEachRef(Object& object, const std::function<void(const TypeDesc&, void*)>& fn);

namespace detail {
template <class C>
std::unique_ptr<Object> makeObject() {
    if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>) return nullptr;
    else return std::make_unique<C>();
}
template <class C>
std::unique_ptr<Record> makeRecord() {
    if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>) return nullptr;
    else return std::make_unique<C>();
}
template <class C>
concept HasMethods = requires(ClassInfo& ci) { C::registerMethods(ci); };
template <class C>
concept HasArgMethods = requires(ClassInfo& ci) { C::registerArgMethods(ci); };
// A base class may describe each class derived from it, which it can only know by its type.
template <class C>
concept DescribesClasses = requires(ClassInfo& ci) { C::template describeClass<C>(ci); };

template <class C, class Base>
ClassInfo makeClassInfo(const char* name) {
    ClassInfo ci;
    ci.name = name;
    ci.base = &Base::staticClass();
    if constexpr (std::is_base_of_v<Record, C>) {
        ci.kind = ClassKind::Record;
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) ci.createRecord = &makeRecord<C>;
    } else {
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) ci.createObject = &makeObject<C>;
    }
    if constexpr (HasMethods<C>) C::registerMethods(ci);
    if constexpr (HasArgMethods<C>) C::registerArgMethods(ci);
    if constexpr (DescribesClasses<C>) C::template describeClass<C>(ci);
    return ci;
}
struct Registrar {
    explicit Registrar(const ClassInfo& ci) { TypeRegistry::add(ci); }
};

// Binds a member function with no parameter or one parameter to a MethodInfo.
template <class C>
MethodInfo bindMethod(std::string name, void (C::*fn)()) {
    return {std::move(name), [fn](Object& o, const MethodArg&) {
                if (auto* c = dynamic_cast<C*>(&o)) (c->*fn)();
            }};
}
bool argAs(const MethodArg& a, bool*);
int argAs(const MethodArg& a, int*);
float argAs(const MethodArg& a, float*);
std::string argAs(const MethodArg& a, std::string*);
template <class C, class A>
MethodInfo bindMethod(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return {std::move(name), [fn](Object& o, const MethodArg& a) {
                if (auto* c = dynamic_cast<C*>(&o)) {
                    if constexpr (std::is_same_v<Arg, MethodArg>) {
                        (c->*fn)(a);
                    } else if constexpr (std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> ||
                                         std::is_same_v<Arg, float> || std::is_same_v<Arg, std::string>) {
                        (c->*fn)(argAs(a, static_cast<Arg*>(nullptr)));
                    } else {
                        static_assert(std::is_pointer_v<Arg>, "named operations take bool, int, float, text or Object*");
                        Object* obj = std::holds_alternative<Ref<Object>>(a) ? std::get<Ref<Object>>(a).get() : nullptr;
                        (c->*fn)(dynamic_cast<Arg>(obj));
                    }
                }
            }};
}
}  // namespace detail

}  // namespace engine

// ---- macros -------------------------------------------------------------------------------------

// Declares the reflection entry points of an Object or Record class and registers it by name.
#define ENGINE_CLASS(Class, Base)                                                                        \
public:                                                                                                  \
    using Super = Base;                                                                                  \
    using Self = Class;                                                                                  \
    static const ::engine::ClassInfo& staticClass() {                                                    \
        static const ::engine::ClassInfo info = ::engine::detail::makeClassInfo<Class, Base>(#Class);    \
        return info;                                                                                     \
    }                                                                                                    \
    const ::engine::ClassInfo& classInfo() const override { return staticClass(); }                      \
                                                                                                         \
private:                                                                                                 \
    inline static const ::engine::detail::Registrar engineRegistrar_{staticClass()};

#define ENGINE_DETAIL_VISIT_FIELD(f) v.field(#f, ::engine::typeOf<decltype(f)>(), &f);
// Lists the reflected fields of a class declared with ENGINE_CLASS, after those of its base.
#define ENGINE_FIELDS(...)                                                                               \
public:                                                                                                  \
    void visitFields(::engine::FieldVisitor& v) override {                                               \
        Super::visitFields(v);                                                                           \
        ENGINE_FOR_EACH(ENGINE_DETAIL_VISIT_FIELD, __VA_ARGS__)                                          \
    }

#define ENGINE_DETAIL_ADD_METHOD(m) ci.methods.emplace(#m, ::engine::detail::bindMethod(#m, &Self::m));
// Lists the operations that data can call by name (animation events, event lists, delayed calls).
// An operation may also take the raw const MethodArg& and read the argument itself.
#define ENGINE_METHODS(...)                                                                              \
public:                                                                                                  \
    static void registerMethods(::engine::ClassInfo& ci) {                                               \
        ENGINE_FOR_EACH(ENGINE_DETAIL_ADD_METHOD, __VA_ARGS__)                                           \
    }

// One more operation that data calls by name, for a class that offers it in several overloads: data
// calls `Name`, and `Member` (taking the raw const MethodArg&: nothing, a flag, a number, a text or an
// object) picks the overload. Once per class; composes with ENGINE_METHODS.
#define ENGINE_METHOD_WITH_ARG(Name, Member)                                                             \
public:                                                                                                  \
    static void registerArgMethods(::engine::ClassInfo& ci) {                                            \
        ci.methods.emplace(#Name, ::engine::detail::bindMethod(#Name, &Self::Member));                   \
    }

#define ENGINE_DETAIL_ENUM_NAME(n) #n,
// Names the values 0, 1, 2, ... of an enum so that data may use the names. Use at global scope, with
// the enum's qualified name, right after the enum and before any class reflects a field of it.
#define ENGINE_ENUM_NAMES(Enum, ...)                                                                     \
    template <>                                                                                          \
    struct engine::EnumNames<Enum> {                                                                     \
        static constexpr std::string_view list[] = {ENGINE_FOR_EACH(ENGINE_DETAIL_ENUM_NAME, __VA_ARGS__)}; \
        static constexpr const std::string_view* names = list;                                           \
        static constexpr size_t count = sizeof(list) / sizeof(list[0]);                                  \
    };

#define ENGINE_DETAIL_VISIT_RECORD_FIELD(f) v.field(#f, ::engine::typeOf<decltype(r.f)>(), &r.f);
// Reflects a plain serializable struct. Use at namespace scope, in the struct's namespace.
#define ENGINE_RECORD_FIELDS(Type, ...)                                                                  \
    inline void engineVisitRecord(Type& r, ::engine::FieldVisitor& v) {                                  \
        ENGINE_FOR_EACH(ENGINE_DETAIL_VISIT_RECORD_FIELD, __VA_ARGS__)                                   \
    }

namespace engine {
template <class T>
concept PlainRecord = requires(T& t, FieldVisitor& v) { engineVisitRecord(t, v); };

template <PlainRecord T>
struct TypeOf<T> {
    static void visit(void* p, FieldVisitor& v) { engineVisitRecord(*static_cast<T*>(p), v); }
    static const TypeDesc& get() {
        static const TypeDesc d{.kind = TypeKind::Record,
                                .name = typeid(T).name(),
                                .copy = [](void* dst, const void* src) {
                                    if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(dst) = *static_cast<const T*>(src);
                                    else detail::copyRecordFields(dst, const_cast<void*>(src), &visit);
                                },
                                .visitRecord = &visit,
                                .makeList = &detail::makeList<T>};
        return d;
    }
};

namespace detail {
template <class T>
AnyList makeList(size_t length) {
    return AnyList(&typeOf<std::vector<T>>(), std::make_shared<std::vector<T>>(length));
}
}  // namespace detail

template <class T>
std::vector<T>* AnyList::as() const {
    return type_ == &typeOf<std::vector<T>>() ? static_cast<std::vector<T>*>(value_.get()) : nullptr;
}

}  // namespace engine
