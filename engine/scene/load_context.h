#pragma once
// What a data loader knows while it reads one file: the file's name for messages, the objects the
// file names by id, and the loading of reflected values.
//
// Values in data files:
//   numbers, booleans, strings      as JSON values; an enum as its number or its name
//   vectors, colours, quaternions   arrays of floats (a quaternion of 3 is Euler angles in degrees;
//                                   a colour may be "#rrggbb" or "#rrggbbaa")
//   references                      "#id" or {"ref": "id"} for an object or component of this file
//                                   (an object id picks the first component of the field's type);
//                                   "#id/Child/Name" for an object under it, also inside a
//                                   template instance;
//                                   {"ref": "id", "component": "Type"} picks by class;
//                                   "@path" or {"asset": "path"} for an asset; null for none
//   lists                           arrays
//   records                         objects of field values
//   records held by reference       {"type": "Class", "fields": {...}}

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class JsonValue;

class LoadContext {
public:
    explicit LoadContext(std::string source) : source_(std::move(source)) {}

    const std::string& source() const { return source_; }
    void warn(std::string_view message) const;

    void loadValue(const TypeDesc& type, void* value, const JsonValue& json);
    // Loads the named fields of an object; unknown names are reported.
    void loadFields(Object& object, const JsonValue& fields);
    void loadFields(Record& record, const JsonValue& fields);

    void define(const std::string& id, Object& object);
    Object* lookup(std::string_view id) const;

private:
    void loadFieldList(std::vector<FieldRef> fields, const JsonValue& json, std::string_view owner);
    Object* resolveReference(const JsonValue& json, const TypeDesc& type);
    std::string source_;
    std::unordered_map<std::string, Ref<Object>> ids_;
};

}  // namespace engine

