/*
 * Turns a reflected value into JSON by switching on its type's kind: scalars are written directly,
 * while lists, records and polymorphic records are built by recursion. A record or object is
 * walked by JsonFields, which stores each visited field in one JSON object by calling valueToJson
 * again. The caller's reference writer is passed down the whole recursion, so a reference is
 * written the same way at any depth.
 */
#include "tests/support/reflected_json.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/math/color.h"

namespace testing_support {

using engine::TypeKind;
using nlohmann::json;

namespace {

class JsonFields : public engine::FieldVisitor {
public:
    explicit JsonFields(const RefWriter& refs) : refs_(refs) {}
    void field(std::string_view name, const engine::TypeDesc& type, void* value) override {
        out[std::string(name)] = valueToJson(type, value, refs_);
    }
    // Starts as an empty object, so a record without fields gives {} and not null.
    json out = json::object();

private:
    // Held by reference, so the writer must outlive the visitor; each visitor here lives only for
    // one call.
    const RefWriter& refs_;
};

}  // namespace

json valueToJson(const engine::TypeDesc& type, void* value, const RefWriter& refs) {
    switch (type.kind) {
    case TypeKind::Bool: return *static_cast<bool*>(value);
    case TypeKind::Int: return *static_cast<int32_t*>(value);
    case TypeKind::UInt: return *static_cast<uint32_t*>(value);
    case TypeKind::Int64: return *static_cast<int64_t*>(value);
    case TypeKind::UInt8: return *static_cast<uint8_t*>(value);
    case TypeKind::Color32: {
        const auto& c = *static_cast<engine::Color32*>(value);
        return json::array({c.r, c.g, c.b, c.a});
    }
    case TypeKind::Float: return *static_cast<float*>(value);
    case TypeKind::Double: return *static_cast<double*>(value);
    case TypeKind::String: return *static_cast<std::string*>(value);
    case TypeKind::Enum: return type.enumGet(value);
    case TypeKind::FloatArray: {
        json a = json::array();
        const auto* floats = static_cast<const float*>(value);
        for (int i = 0; i < type.floatCount; ++i) a.push_back(floats[i]);
        return a;
    }
    case TypeKind::Ref: {
        const engine::Object* target = type.refGet(value);
        // Null both for an unset reference and when no writer was given: calling an empty
        // std::function would throw.
        return target && refs ? refs(target) : json(nullptr);
    }
    case TypeKind::List: {
        json a = json::array();
        const engine::TypeDesc& element = type.element();
        for (size_t i = 0, n = type.listSize(value); i < n; ++i) a.push_back(valueToJson(element, type.listAt(value, i), refs));
        return a;
    }
    case TypeKind::Record: {
        JsonFields fields(refs);
        type.visitRecord(value, fields);
        return fields.out;
    }
    case TypeKind::PolyRecord: {
        engine::Record* held = type.polyGet(value);
        // An empty holder becomes null; the class name can only be read from a held record.
        if (!held) return nullptr;
        return json{{"type", held->classInfo().name}, {"fields", fieldsToJson(*held, refs)}};
    }
    case TypeKind::Custom: break;
    }
    // Custom ends up here, as does a kind without a case above.
    throw std::runtime_error("no JSON form for values of type " + std::string(type.name));
}

json fieldsToJson(engine::Record& record, const RefWriter& refs) {
    JsonFields fields(refs);
    record.visitFields(fields);
    return fields.out;
}

json fieldsToJson(engine::Object& object, const RefWriter& refs) {
    JsonFields fields(refs);
    object.visitFields(fields);
    return fields.out;
}

}  // namespace testing_support
