/*
 * Turns objects and records into flat lists of field name, type descriptor and address, then
 * copies values or finds references by walking those lists. A collecting visitor passed to
 * visitFields builds each list, and the descriptors do the type-specific work, calling back into
 * these functions for nested records. Beside that sits a process-wide table of classes by name,
 * filled by the registrars that ENGINE_CLASS defines, and the conversions that bound methods apply
 * to their argument.
 */
#include "engine/core/reflection.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"

namespace engine {

// Compares addresses, not names, so each class must have exactly one ClassInfo. A class counts as
// being itself.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const MethodInfo* ClassInfo::findMethod(std::string_view method) const {
    // Searches from the most derived class up, so a method registered there hides one of the same
    // name in a base.
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->methods.find(std::string(method));
        if (it != c->methods.end()) return &it->second;
    }
    return nullptr;
}

namespace TypeRegistry {
namespace {
std::map<std::string, const ClassInfo*, std::less<>>& registry() {
    // Built on first use, because registrars in other source files run during static
    // initialisation in no fixed order. It is never deleted, so lookups still work while statics
    // are destroyed.
    static auto* r = new std::map<std::string, const ClassInfo*, std::less<>>;
    return *r;
}
}  // namespace
// Keeps only the address, so `info` must outlive the table. A second class with the same name
// replaces the first.
void add(const ClassInfo& info) { registry()[info.name] = &info; }
const ClassInfo* find(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}
std::vector<const ClassInfo*> all() {
    std::vector<const ClassInfo*> v;
    for (auto& [k, ci] : registry()) v.push_back(ci);
    return v;
}
}  // namespace TypeRegistry

const ClassInfo& Record::staticClass() {
    static const ClassInfo info = [] {
        ClassInfo ci;
        // createRecord stays empty, so copying a held record whose class is plain Record leaves
        // the destination null.
        ci.name = "Record";
        ci.kind = ClassKind::Record;
        return ci;
    }();
    return info;
}

namespace {
struct Collector final : FieldVisitor {
    std::vector<FieldRef> fields;
    void field(std::string_view name, const TypeDesc& type, void* value) override {
        fields.push_back({name, &type, value});
    }
};
}  // namespace

std::vector<FieldRef> fieldsOf(Object& object) {
    Collector c;
    object.visitFields(c);
    // A member of a local is not moved implicitly; without std::move the vector would be copied.
    return std::move(c.fields);
}

std::vector<FieldRef> fieldsOf(Record& record) {
    Collector c;
    record.visitFields(c);
    return std::move(c.fields);
}

namespace {
// Pairs fields by position and skips a pair whose descriptors differ. Names are not compared, so
// both lists must come from the same class to match up.
void copyFieldLists(const std::vector<FieldRef>& dst, const std::vector<FieldRef>& src) {
    const size_t n = std::min(dst.size(), src.size());
    for (size_t i = 0; i < n; ++i)
        if (dst[i].type == src[i].type) dst[i].type->copy(dst[i].value, src[i].value);
}
}  // namespace

void copyFields(Object& dst, Object& src) {
    if (&dst.classInfo() != &src.classInfo()) {
        Log::error("copyFields: " + dst.classInfo().name + " and " + src.classInfo().name + " differ");
        return;
    }
    copyFieldLists(fieldsOf(dst), fieldsOf(src));
}

namespace detail {
// Used for structs that can't be copy-assigned, such as one holding a std::unique_ptr, whose
// descriptor clones the held record.
void copyRecordFields(void* dst, void* src, void (*visit)(void*, FieldVisitor&)) {
    Collector a, b;
    visit(dst, a);
    visit(src, b);
    copyFieldLists(a.fields, b.fields);
}
void copyObjectFields(Record& dst, Record& src) { copyFieldLists(fieldsOf(dst), fieldsOf(src)); }

// The unnamed pointer only selects the overload by result type. A float or text argument gives
// false, even 1.0f.
bool argAs(const MethodArg& a, bool*) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
int argAs(const MethodArg& a, int*) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // Drops the fraction: 2.9f gives 2 and -2.9f gives -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
float argAs(const MethodArg& a, float*) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
}
std::string argAs(const MethodArg& a, std::string*) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
}  // namespace detail

// `fn` also receives null references, with the descriptor needed to read or reassign the slot.
void forEachRef(const TypeDesc& type, void* value, const std::function<void(const TypeDesc&, void*)>& fn) {
    switch (type.kind) {
        case TypeKind::Ref: fn(type, value); break;
        case TypeKind::List: {
            const TypeDesc& e = type.element();
            // Elements of other kinds can't contain references, so a long list of floats, say, is
            // skipped without visiting each one.
            if (e.kind != TypeKind::Ref && e.kind != TypeKind::List && e.kind != TypeKind::Record &&
                e.kind != TypeKind::PolyRecord && e.kind != TypeKind::Custom)
                break;
            // The size is read once, so `fn` must not shrink the list being walked.
            const size_t n = type.listSize(value);
            for (size_t i = 0; i < n; ++i) forEachRef(e, type.listAt(value, i), fn);
            break;
        }
        case TypeKind::Record: {
            Collector c;
            type.visitRecord(value, c);
            for (auto& f : c.fields) forEachRef(*f.type, f.value, fn);
            break;
        }
        case TypeKind::PolyRecord:
            if (Record* r = type.polyGet(value))
                for (auto& f : fieldsOf(*r)) forEachRef(*f.type, f.value, fn);
            break;
        case TypeKind::Custom:
            if (type.customVisitRefs) type.customVisitRefs(value, fn);
            break;
        default: break;
    }
}

void forEachRef(Object& object, const std::function<void(const TypeDesc&, void*)>& fn) {
    for (auto& f : fieldsOf(object)) forEachRef(*f.type, f.value, fn);
}

}  // namespace engine
