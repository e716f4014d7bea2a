// Scene and template files.
//
//   { "type": "Scene", "name": "Level 1", "objects": [ OBJECT, ... ] }
//   { "type": "Prefab", "root": OBJECT }
//
//   OBJECT = {
//     "id": "player",                      optional, for references within the file
//     "name": "Player", "tag": "Player", "layer": 0 or "Default", "active": true, "static": false,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z],
//     "components": [ { "type": "Class", "id": "optional", "enabled": true, "fields": { ... } } ],
//     "children": [ OBJECT, ... ]
//   }
//   or an instance of a template file, with the same placement keys and per-class field overrides:
//   { "prefab": "prefabs/zombie.json", "id": "z1", "position": [...],
//     "overrides": { "Class": { fields } } or [ { "path": "Child/Name", "type": "Class", "fields": {...} } ] }
//
// Objects are made in a first pass and fields loaded in a second, so references may point forward.
//
// Objects nest at most kMaxObjectDepth levels (engine/scene/scene_manager.h): the roots of a file are at level
// 1, and an instance of a template counts the template's levels from its own. A file whose objects
// would nest deeper does not load.

#include <algorithm>
#include <utility>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_name.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/detail/clone.h"
#include "engine/scene/detail/scene_loader.h"
#include "engine/scene/detail/text_file.h"
#include "engine/scene/detail/value_loaders.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_manager.h"

namespace engine {

using nlohmann::json;

// ---- LoadContext --------------------------------------------------------------------------------

void LoadContext::warn(std::string_view message) const { Log::warning(source_ + ": " + std::string(message)); }

// Builder registers ids while it makes objects, and the queued fields that look them up are loaded
// afterwards.
void LoadContext::define(const std::string& id, Object& object) {
    if (ids_.count(id)) warn("id '" + id + "' is used twice; the later one wins");
    ids_[id] = Ref<Object>(&object);
}

// The whole text is tried as an id first, so an id that itself contains a slash still works.
// Otherwise it is split at the first slash: "boss/Arm/Hand" looks up "boss" and then searches for
// "Arm/Hand" below its transform. Null means nothing was found.
Object* LoadContext::lookup(std::string_view id) const {
    if (auto it = ids_.find(std::string(id)); it != ids_.end()) return it->second.get();
    // "id/Child/Name": the object at that path under the object (or the component's object) with the id.
    const size_t slash = id.find('/');
    if (slash == std::string_view::npos) return nullptr;
    auto it = ids_.find(std::string(id.substr(0, slash)));
    if (it == ids_.end() || !it->second) return nullptr;
    Object* base = it->second.get();
    const GameObject* go = dynamic_cast<GameObject*>(base);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(base)) go = &c->gameObject();
    if (!go) return nullptr;
    Transform* t = go->transform().find(id.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

namespace {
std::string typeLabel(const TypeDesc& t) { return readableTypeName(t.name); }

// Relies on refSet to refuse a target of the wrong type. The target itself is tried first, so a
// field that accepts the object gets the object and not one of its components.
bool assignRef(const TypeDesc& type, void* value, Object* target) {
    if (type.refSet(value, target)) return true;
    // An object stands for the first of its components that fits the field.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        for (const auto& c : go->components())
            if (type.refSet(value, c.get())) return true;
    }
    return false;
}

// The array must have exactly n elements. They are written as they are read, so when a later
// element is not a number the earlier ones have already been stored.
bool readFloats(const json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Accepts # with six or eight hex digits in either case, and leaves `out` untouched on failure.
// Six digits keep the alpha of 255: "#ff8000" gives 255, 128, 0, 255, which is stored as 1, about
// 0.502, 0 and 1.
bool readHexColour(const std::string& s, float* out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // The bound gives one round per pair of digits: with 7 characters i runs from 0 to 2, as 2 * 2
    // + 1 = 5 is below 7 and 3 * 2 + 1 = 7 is not. With 9 characters there are four rounds.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char c = s[1 + i * 2 + k];
            byte <<= 4;
            if (c >= '0' && c <= '9') byte |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') byte |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') byte |= unsigned(c - 'A' + 10);
            else return false;
        }
        v[i] = byte;
    }
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(v[i]) / 255.0f;
    return true;
}

// [r, g, b] (alpha 255) or [r, g, b, a] of whole numbers 0..255, or a hex text; false (value kept)
// for anything else.
bool readColor32(const json& j, Color32& out) {
    if (j.is_string()) {
        float f[4];
        if (!readHexColour(j.get<std::string>(), f)) return false;
        out = Color(f[0], f[1], f[2], f[3]).toColor32();
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < j.size(); ++i) {
        // The range is checked on the wide integer before narrowing, so 256 is refused and does
        // not wrap to 0. A number written as 1.0 is refused too, since it is not an integer in
        // JSON terms.
        if (!j[i].is_number_integer() || j[i].get<int64_t>() < 0 || j[i].get<int64_t>() > 255) return false;
        c[i] = static_cast<uint8_t>(j[i].get<int64_t>());
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
}  // namespace

// Finds the target of a reference, or gives null. Text without a leading # or @ is taken as an id,
// and an object with both "ref" and "asset" uses the "ref". Fitting the target to the field's type
// is left to assignRef.
Object* LoadContext::resolveReference(const JsonValue& jv, const TypeDesc& type) {
    const json& j = jv.json();
    std::string id, asset, component;
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (!s.empty() && s[0] == '#') id = s.substr(1);
        else if (!s.empty() && s[0] == '@') asset = s.substr(1);
        else id = s;
    } else if (j.is_object()) {
        if (j.contains("ref") && j["ref"].is_string()) id = j["ref"].get<std::string>();
        if (j.contains("asset") && j["asset"].is_string()) asset = j["asset"].get<std::string>();
        if (j.contains("component") && j["component"].is_string()) component = j["component"].get<std::string>();
    }
    Object* target = nullptr;
    if (!id.empty()) {
        target = lookup(id);
        if (!target) warn("no object or component has the id '" + id + "'");
    } else if (!asset.empty()) {
        target = AssetDatabase::load(asset);
    } else {
        warn("a reference must be \"#id\", \"@asset\", {\"ref\": ...} or {\"asset\": ...}");
    }
    // A named component narrows the target to the first one of exactly that class; the name of a
    // base class does not match. The target has to be an object here, so a reference that already
    // leads to a component ends in the warning and a null.
    if (target && !component.empty()) {
        auto* go = dynamic_cast<GameObject*>(target);
        Object* found = nullptr;
        if (go)
            for (const auto& c : go->components())
                if (c->classInfo().name == component) {
                    found = c.get();
                    break;
                }
        if (!found) warn("'" + id + asset + "' has no component '" + component + "'");
        target = found;
    }
    (void)type;
    return target;
}

// Writes through `value`, which must point at storage of the type that `type` describes.
// Mismatched data is reported as a warning and the call returns, so one bad field does not stop
// the rest of the file.
void LoadContext::loadValue(const TypeDesc& type, void* value, const JsonValue& jv) {
    const json& j = jv.json();
    // The type's own loader goes before the lower-floor one, and either of them replaces the
    // switch on the kind completely.
    if (const detail::ValueLoader load = type.customLoad ? type.customLoad : detail::lowerFloorLoader(type)) {
        load(value, jv, *this);
        return;
    }
    switch (type.kind) {
        case TypeKind::Bool:
            if (j.is_boolean()) *static_cast<bool*>(value) = j.get<bool>();
            else if (j.is_number()) *static_cast<bool*>(value) = j.get<double>() != 0;
            else warn("expected a boolean");
            break;
        case TypeKind::Int:
            // Read as a double and cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
            if (j.is_number()) *static_cast<int32_t*>(value) = static_cast<int32_t>(j.get<double>());
            else warn("expected a number");
            break;
        case TypeKind::UInt:
            if (j.is_number() && j.get<double>() >= 0) *static_cast<uint32_t*>(value) = static_cast<uint32_t>(j.get<double>());
            else warn("expected a number of at least 0");
            break;
        case TypeKind::Int64:
            // Read as an integer without the detour through double, which holds whole numbers
            // exactly only up to 2^53.
            if (j.is_number()) *static_cast<int64_t*>(value) = j.get<int64_t>();
            else warn("expected a number");
            break;
        case TypeKind::Float:
            // JSON has no literal for infinity, so the text "Infinity" stands in for it.
            if (j.is_number()) *static_cast<float*>(value) = j.get<float>();
            else if (j.is_string() && j.get<std::string>() == "Infinity") *static_cast<float*>(value) = mathf::Infinity;
            else warn("expected a number");
            break;
        case TypeKind::Double:
            if (j.is_number()) *static_cast<double*>(value) = j.get<double>();
            else warn("expected a number");
            break;
        case TypeKind::String:
            if (j.is_string()) *static_cast<std::string*>(value) = j.get<std::string>();
            else if (j.is_null()) static_cast<std::string*>(value)->clear();
            else warn("expected a string");
            break;
        case TypeKind::Enum:
            if (j.is_number_integer()) type.enumSet(value, j.get<int64_t>());
            else if (j.is_string()) {
                const std::string name = j.get<std::string>();
                bool found = false;
                // A name is stored as its position in enumNames, so the third name sets the value
                // 2. The table must therefore list its names in value order, starting from 0.
                for (size_t i = 0; i < type.enumNameCount; ++i)
                    if (type.enumNames[i] == name) {
                        type.enumSet(value, static_cast<int64_t>(i));
                        found = true;
                    }
                if (!found) warn("unknown enum value '" + name + "'");
            } else warn("expected an enum number or name");
            break;
        case TypeKind::FloatArray: {
            auto* f = static_cast<float*>(value);
            const int n = type.floatCount;
            // Must come before the general read below, which wants exactly four numbers. The type
            // name is compared because a colour has four floats as well. The angles go through
            // `e`, so the field is untouched if one of them is not a number.
            if (n == 4 && type.name == typeid(Quaternion).name() && j.is_array() && j.size() == 3) {
                float e[3];
                if (readFloats(j, e, 3)) {
                    const Quaternion q = Quaternion::euler(e[0], e[1], e[2]);
                    f[0] = q.x, f[1] = q.y, f[2] = q.z, f[3] = q.w;
                    break;
                }
            }
            if (n == 4 && type.name == typeid(Color).name()) {
                if (j.is_string() && readHexColour(j.get<std::string>(), f)) break;
                // Three numbers make an opaque colour; a fourth would go through the general read
                // below.
                if (j.is_array() && j.size() == 3 && readFloats(j, f, 3)) {
                    f[3] = 1.0f;
                    break;
                }
            }
            if (n == 6 && j.is_object()) {  // bounds
                // The field holds the centre followed by half the size, so "size" [2, 4, 6] is
                // stored as 1, 2, 3. A missing "center" or "size" counts as zeros. A plain array
                // of six numbers does not take this branch, and its last three are stored as
                // given.
                if (readFloats(j.value("center", json::array({0, 0, 0})), f, 3) &&
                    readFloats(j.value("size", json::array({0, 0, 0})), f + 3, 3)) {
                    for (int i = 3; i < 6; ++i) f[i] *= 0.5f;
                    break;
                }
            }
            if (!readFloats(j, f, n)) warn("expected an array of " + std::to_string(n) + " numbers");
            break;
        }
        case TypeKind::Ref:
            // A null clears the field, while a reference that finds no target leaves it as it was.
            if (j.is_null()) type.refSet(value, nullptr);
            else if (Object* target = resolveReference(jv, type)) {
                if (!assignRef(type, value, target))
                    warn("'" + target->name() + "' (" + target->classInfo().name + ") does not fit a field of " +
                         typeLabel(type));
            }
            break;
        case TypeKind::List: {
            if (!j.is_array()) {
                warn("expected an array");
                break;
            }
            // The list takes the length of the array before its elements are loaded in place. An
            // element that does not load therefore still keeps its position, and the ones after it
            // do not move up.
            type.listResize(value, j.size());
            const TypeDesc& e = type.element();
            for (size_t i = 0; i < j.size(); ++i) loadValue(e, type.listAt(value, i), JsonValue(j[i]));
            break;
        }
        case TypeKind::Record: {
            struct V final : FieldVisitor {
                std::vector<FieldRef> f;
                void field(std::string_view n, const TypeDesc& t, void* v) override { f.push_back({n, &t, v}); }
            } v;
            // The visitor collects pointers to the record's own fields, so loadFieldList writes
            // straight into the record.
            type.visitRecord(value, v);
            loadFieldList(std::move(v.f), jv, "record");
            break;
        }
        case TypeKind::PolyRecord: {
            if (j.is_null()) {
                type.polySet(value, nullptr);
                break;
            }
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
                warn("a record held by reference needs a \"type\"");
                break;
            }
            const std::string cls = j["type"].get<std::string>();
            const ClassInfo* ci = TypeRegistry::find(cls);
            if (!ci || !ci->createRecord) {
                warn("unknown record class '" + cls + "'");
                break;
            }
            std::unique_ptr<Record> r = ci->createRecord();
            // Taken before ownership moves into polySet, because the fields are loaded only after
            // the record has been accepted. If it is refused, `rec` must not be used again.
            Record& rec = *r;
            if (!type.polySet(value, std::move(r))) {
                warn("'" + cls + "' does not fit this list");
                break;
            }
            if (j.contains("fields")) loadFields(rec, JsonValue(j["fields"]));
            break;
        }
        case TypeKind::Custom: warn("this value cannot be loaded from data"); break;
        case TypeKind::UInt8:
            if (j.is_number() && j.get<double>() >= 0 && j.get<double>() <= 255)
                *static_cast<uint8_t*>(value) = static_cast<uint8_t>(j.get<double>());
            else warn("expected a number from 0 to 255");
            break;
        case TypeKind::Color32:
            if (!readColor32(j, *static_cast<Color32*>(value)))
                warn("expected an 8-bit colour: [r, g, b] or [r, g, b, a] from 0 to 255, or \"#RRGGBB\" or \"#RRGGBBAA\"");
            break;
    }
}

// Goes by the keys in the file, so a field the file does not name keeps its value. An unknown key
// is reported and the remaining keys still load.
void LoadContext::loadFieldList(std::vector<FieldRef> fields, const JsonValue& jv, std::string_view owner) {
    const json& j = jv.json();
    if (!j.is_object()) {
        warn("the fields of " + std::string(owner) + " must be an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldRef* match = nullptr;
        // The search does not stop at the first hit: if several fields share the name, the last
        // one in the list is used.
        for (const FieldRef& f : fields)
            if (f.name == it.key()) match = &f;
        if (!match) {
            warn(std::string(owner) + " has no field '" + it.key() + "'");
            continue;
        }
        loadValue(*match->type, match->value, JsonValue(it.value()));
    }
}

void LoadContext::loadFields(Object& object, const JsonValue& fields) {
    loadFieldList(fieldsOf(object), fields, object.classInfo().name);
}

void LoadContext::loadFields(Record& record, const JsonValue& fields) {
    loadFieldList(fieldsOf(record), fields, record.classInfo().name);
}

struct LoaderAccess {
    static void onLoaded(Component& c) { c.onLoaded(); }
    static void setActiveSelf(GameObject& o, bool a) { detail::setActiveSelfQuietly(o, a); }
    static void link(Transform& child, Transform& parent) { detail::linkChild(child, parent); }
};

// ---- building objects ---------------------------------------------------------------------------

namespace detail {
namespace {

// Field data waiting for the second pass. `fields` points into the parsed JSON, so that document
// must stay alive and unchanged until Builder::finish has run.
struct PendingFields {
    Ref<Object> target;
    const json* fields;
};

// The nesting of the objects being built, shared by the builders of a file and of the templates it
// instances (those are built while it is, and their objects sit below the instance).
struct Nesting {
    // It is 0 while a file's roots are built and 1 for their children. A template loaded in the
    // middle of a build goes on from the current value.
    int depth = 0;         // levels above the object being built
    bool tooDeep = false;  // the limit was passed: every file being built fails
};
// Shared and global because a template loaded during a build gets its own Builder, yet both count
// toward one limit. Nothing here locks it, so builds have to run on one thread at a time.
Nesting gNesting;

// A new outermost build starts clean.
void beginBuild() {
    // With a depth above 0 this build sits inside another one, and clearing the flag would hide
    // the failure from it. An instance among the roots also starts at depth 0, but build returns
    // before loading a template once the flag is set, so nothing is lost there.
    if (gNesting.depth == 0) gNesting.tooDeep = false;
}

class DeeperLevel {
public:
    // Tied to a scope, so the depth drops again however the loop over the children ends. Copying
    // is ruled out because a copy would lower the depth a second time.
    DeeperLevel() { ++gNesting.depth; }
    ~DeeperLevel() { --gNesting.depth; }
    DeeperLevel(const DeeperLevel&) = delete;
    DeeperLevel& operator=(const DeeperLevel&) = delete;
};

// Levels of a built hierarchy, its root included. Iterative, as it may be as deep as the limit.
int levelsOf(const Transform& root) {
    int most = 0;
    // Each entry carries its own level: the root is 1 and its children are 2, so a lone object
    // gives 1 and an object with a grandchild gives 3.
    std::vector<std::pair<const Transform*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [t, level] = stack.back();
        stack.pop_back();
        most = std::max(most, level);
        for (const Transform* child : t->children()) stack.emplace_back(child, level + 1);
    }
    return most;
}

const std::string kTooDeep = "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                             " levels, counting the templates they instance";

// Works in two steps: build makes the objects, registers ids and queues field data, then finish
// loads that data. Call finish after the last build, or a field could refer to an id that is not
// registered yet. The scene and the context are held by reference and must outlive the builder.
class Builder {
public:
    Builder(SceneData& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    // Makes one object with its children; `parent` is null for a root. A null result means this
    // entry was refused. A non-null result can still come with tooDeep set when the limit was
    // passed among the children, so callers check the flag as well.
    GameObject* build(const json& j, Transform* parent) {
        if (gNesting.tooDeep) return nullptr;
        // The depth counts the levels above this object: with a limit of 500, depth 499 is level
        // 500 and is still built, while depth 500 would be level 501.
        if (gNesting.depth >= kMaxObjectDepth) return refuseTooDeep();
        if (!j.is_object()) {
            ctx_.warn("an object must be a JSON object");
            return nullptr;
        }
        GameObject* o = nullptr;
        if (j.contains("prefab")) {
            o = instancePrefab(j);
            if (!o) return nullptr;
        } else {
            auto owned = std::make_unique<GameObject>();
            o = owned.get();
            attachObject(scene_, std::move(owned));
            addComponents(*o, j);
        }
        if (j.contains("id") && j["id"].is_string()) ctx_.define(j["id"].get<std::string>(), *o);
        // Applied after the template has been copied, so a key given at the instance replaces the
        // template's value and a missing key keeps it.
        applyObjectKeys(*o, j);
        // The keys above set local values, which count from the parent once the two are linked.
        if (parent) LoaderAccess::link(o->transform(), *parent);
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                ctx_.warn("\"children\" must be an array");
            } else {
                // Children of an instance are built here too, and are added beside those the
                // template brought along.
                const DeeperLevel children;
                for (const auto& child : j["children"]) {
                    build(child, &o->transform());
                    // A child refused for another reason is skipped and its siblings are still
                    // built; passing the limit ends the whole build.
                    if (gNesting.tooDeep) break;
                }
            }
        }
        return o;
    }

    // Field data is applied in the order it was queued, so for two entries on the same component
    // the later one wins. The onLoaded hooks wait for a second loop, where the queued fields of
    // the other components are already in place.
    void finish() {
        for (const PendingFields& p : pending_)
            if (Object* t = p.target.get()) ctx_.loadFields(*t, JsonValue(*p.fields));
        for (const Ref<Component>& c : components_)
            if (c) LoaderAccess::onLoaded(*c);
    }

private:
    // Creates the components but only queues their "fields", as these may name ids further down
    // the file. A bad entry is reported and skipped without affecting the rest.
    void addComponents(GameObject& o, const json& j) {
        if (!j.contains("components")) return;
        if (!j["components"].is_array()) {
            ctx_.warn("\"components\" must be an array");
            return;
        }
        for (const json& cj : j["components"]) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx_.warn("a component needs a \"type\"");
                continue;
            }
            const std::string type = cj["type"].get<std::string>();
            Component* c = nullptr;
            // An object already has its transform, so this entry configures the existing one and
            // creates nothing.
            if (type == "Transform") {
                c = &o.transform();
            } else {
                const ClassInfo* ci = TypeRegistry::find(type);
                if (!ci) {
                    ctx_.warn("unknown component class '" + type + "'");
                    continue;
                }
                std::unique_ptr<Object> fresh = ci->createObject ? ci->createObject() : nullptr;
                // A cast of null gives null, so a class without a creator and a class that is not
                // a component end in the same warning.
                auto* comp = dynamic_cast<Component*>(fresh.get());
                if (!comp) {
                    ctx_.warn("'" + type + "' is not a component that can be created");
                    continue;
                }
                fresh.release();
                c = &CloneAttach::attachUnsynced(o, std::unique_ptr<Component>(comp));
            }
            if (cj.contains("id") && cj["id"].is_string()) ctx_.define(cj["id"].get<std::string>(), *c);
            // Loaded at once through the reflected field and not queued, since it is a plain value
            // that refers to no id. The key has no effect on a component that is not a Behaviour.
            if (cj.contains("enabled")) {
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    for (auto& f : fieldsOf(*b))
                        if (f.name == "enabled") ctx_.loadValue(*f.type, f.value, JsonValue(cj["enabled"]));
                }
            }
            if (cj.contains("fields")) pending_.push_back({Ref<Object>(c), &cj["fields"]});
            components_.emplace_back(c);
        }
    }

    // Copies a template into the scene and queues the overrides for the copy; the template itself
    // is not changed. The placement keys and the id are left to build.
    GameObject* instancePrefab(const json& j) {
        if (!j["prefab"].is_string()) {
            ctx_.warn("\"prefab\" must be a path");
            return nullptr;
        }
        // A template loaded now is built below this object's level, so its own limit is checked then.
        Ref<GameObject> tmpl = AssetDatabase::loadPrefab(j["prefab"].get<std::string>());
        if (!tmpl) return nullptr;
        // The depth plus the template's levels is the level of its deepest object: at depth 498 a
        // template of two levels reaches 500 and fits, while one of three would reach 501. This is
        // needed for a template loaded earlier, whose own build was counted from another depth.
        if (gNesting.depth + levelsOf(tmpl->transform()) > kMaxObjectDepth) return refuseTooDeep();
        GameObject& o = cloneInto(scene_, *tmpl);
        if (j.contains("overrides")) applyOverrides(o, j["overrides"]);
        return &o;
    }

    // An object form is keyed by class name and reaches components on the instance's root; the
    // array form can also reach objects below it by path. The data is only queued, so an override
    // may refer to an id defined later in the file.
    void applyOverrides(GameObject& o, const json& ov) {
        // Takes the first component whose class name is exactly `type`.
        auto findComponent = [&](GameObject& target, const std::string& type) -> Component* {
            for (const auto& c : target.components())
                if (c->classInfo().name == type) return c.get();
            ctx_.warn("'" + target.name() + "' has no component '" + type + "' to override");
            return nullptr;
        };
        if (ov.is_object()) {
            for (auto it = ov.begin(); it != ov.end(); ++it)
                if (Component* c = findComponent(o, it.key())) pending_.push_back({Ref<Object>(c), &it.value()});
        } else if (ov.is_array()) {
            for (const json& e : ov) {
                if (!e.is_object() || !e.contains("type") || !e.contains("fields")) {
                    ctx_.warn("an override needs \"type\" and \"fields\"");
                    continue;
                }
                GameObject* target = &o;
                if (e.contains("path") && e["path"].is_string()) {
                    // At this point the instance's own "name" and "children" keys are not applied
                    // yet, so a path sees the hierarchy as the template made it.
                    Transform* t = o.transform().find(e["path"].get<std::string>());
                    if (!t) {
                        ctx_.warn("override path '" + e["path"].get<std::string>() + "' not found");
                        continue;
                    }
                    target = &t->gameObject();
                }
                if (Component* c = findComponent(*target, e["type"].get<std::string>()))
                    pending_.push_back({Ref<Object>(c), &e["fields"]});
            }
        } else {
            ctx_.warn("\"overrides\" must be an object or an array");
        }
    }

    // Each key is optional, and one that is missing leaves the object as it was. For an instance
    // that means the template's value stays.
    void applyObjectKeys(GameObject& o, const json& j) {
        if (j.contains("name") && j["name"].is_string()) o.setName(j["name"].get<std::string>());
        if (j.contains("tag") && j["tag"].is_string()) o.setTag(j["tag"].get<std::string>());
        if (j.contains("layer")) {
            const json& l = j["layer"];
            if (l.is_number_integer()) o.setLayer(l.get<int>());
            else if (l.is_string()) {
                const int layer = LayerMask::nameToLayer(l.get<std::string>());
                if (layer < 0) ctx_.warn("unknown layer '" + l.get<std::string>() + "'");
                else o.setLayer(layer);
            }
        }
        if (j.contains("active") && j["active"].is_boolean()) LoaderAccess::setActiveSelf(o, j["active"].get<bool>());
        if (j.contains("static") && j["static"].is_boolean()) o.isStatic = j["static"].get<bool>();
        Transform& t = o.transform();
        if (j.contains("position")) {
            // Loaded into a copy, so the change goes through the setter. Starting from the current
            // value means that data rejected without a write puts the old position back.
            Vector3 p = t.localPosition();
            ctx_.loadValue(typeOf<Vector3>(), &p, JsonValue(j["position"]));
            t.setLocalPosition(p);
        }
        if (j.contains("rotation")) {
            Quaternion q = t.localRotation();
            ctx_.loadValue(typeOf<Quaternion>(), &q, JsonValue(j["rotation"]));
            t.setLocalRotation(q);
        }
        if (j.contains("scale")) {
            Vector3 s = t.localScale();
            ctx_.loadValue(typeOf<Vector3>(), &s, JsonValue(j["scale"]));
            t.setLocalScale(s);
        }
    }

    // The flag stops the whole nest of builds: later build calls return null at once, until
    // beginBuild clears it for a new outermost build.
    GameObject* refuseTooDeep() {
        gNesting.tooDeep = true;
        Log::error(ctx_.source() + ": " + kTooDeep);
        return nullptr;
    }

    SceneData& scene_;
    LoadContext& ctx_;
    std::vector<PendingFields> pending_;
    std::vector<Ref<Component>> components_;
};
}  // namespace

// `error` may be null and receives only the reasons that stop the file. Smaller problems go to the
// log through the context, and the scene is still returned, in the Loading state.
std::unique_ptr<SceneData> parseScene(std::string_view text, const std::string& source, std::string* error) {
    // The third argument turns exceptions off, so bad text gives a discarded value that is tested
    // next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    // The object test has to come first, because value() throws when called on anything else.
    if (!j.is_object() || j.value("type", std::string()) != "Scene") {
        if (error) *error = "not a scene file (its \"type\" must be \"Scene\")";
        return nullptr;
    }
    // A file without a "name" gets its source as the scene's name.
    auto scene = std::make_unique<SceneData>(j.value("name", source), SceneState::Loading);
    scene->path = source;
    LoadContext ctx(source);
    Builder b(*scene, ctx);
    beginBuild();
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) ctx.warn("\"objects\" must be an array");
        else
            for (const auto& o : j["objects"]) b.build(o, nullptr);
    }
    // Tested before finish, so no fields are loaded for a scene that is given up. Returning here
    // destroys the scene together with the objects built so far.
    if (gNesting.tooDeep) {
        if (error) *error = kTooDeep;
        return nullptr;
    }
    b.finish();
    return scene;
}

std::unique_ptr<SceneData> loadSceneFile(const std::string& path, std::string* error) {
    std::string text, why;
    if (!readTextFile(AssetDatabase::resolve(path), text, why)) {
        if (error) *error = why;
        return nullptr;
    }
    // The path is passed on as it was given, not as resolved, so the scene's path and the warnings
    // show the caller's form.
    return parseScene(text, path, error);
}

GameObject* buildPrefab(SceneData& into, const JsonValue& json, LoadContext& context,
                        const std::function<void(GameObject&)>& rootMade) {
    const nlohmann::json& j = json.json();
    if (!j.contains("root")) {
        context.warn("a prefab needs a \"root\" object");
        return nullptr;
    }
    Builder b(into, context);
    beginBuild();
    GameObject* root = b.build(j["root"], nullptr);
    // The flag is tested as well as the pointer, because build returns a root whose children were
    // cut short. Objects already made stay in `into`, which belongs to the caller.
    if (gNesting.tooDeep) return nullptr;
    // Placed between the two passes, so the caller knows the root before the queued fields are
    // loaded, which may in turn load other assets.
    if (root && rootMade) rootMade(*root);
    b.finish();
    return root;
}

}  // namespace detail
}  // namespace engine
