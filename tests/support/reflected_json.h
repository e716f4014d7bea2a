#pragma once
// Writes reflected values as the data files' JSON (the form the loaders read back): for storing
// records and data assets made in code as assets.

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace testing_support {

// How a reference is written ("#id", "@path", {"ref": ...}); null for none. The default writes every
// reference as null.
using RefWriter = std::function<nlohmann::json(const engine::Object* target)>;

nlohmann::json valueToJson(const engine::TypeDesc& type, void* value, const RefWriter& refs = {});
// {"name": value, ...} over the fields the object or record visits.
nlohmann::json fieldsToJson(engine::Record& record, const RefWriter& refs = {});
nlohmann::json fieldsToJson(engine::Object& object, const RefWriter& refs = {});
template <class R>
nlohmann::json recordToJson(R& record, const RefWriter& refs = {}) {
    return valueToJson(engine::typeOf<R>(), &record, refs);
}

}  // namespace testing_support
