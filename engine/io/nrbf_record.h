#pragma once
// A plain record of primitive and primitive-array members, written as the object-serialization stream
// that the platform's serializer produces for it, and read back from such a stream.
//
// The stream that writeRecord produces, record by record:
//   serialization header     root id 1, header id -1, version 1.0
//   library                  id 2, kScriptLibraryName
//   class with member types  object id 1, the class name, the member names, their member types
//                            (Primitive or PrimitiveArray) with the primitive type of each, library id 2
//   member values            in member order: primitives untagged and little-endian; an array as a
//                            member reference to its object id (3 for the first present array, then 4,
//                            ...) or as an object-null record when the array is absent
//   arrays                   one single-dimension primitive array record per present array, in member order
//   message end

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/io/nrbf_format.h"
#include "engine/io/nrbf_reader.h"

namespace engine::nrbf {

// The library that the game's records are written under: one name for every save file.
inline constexpr std::string_view kScriptLibraryName = "GameScripts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// An array member's value. The alternative of `elements` gives the element type, also of an absent array.
struct ArrayValue {
    PrimitiveArray elements;
    bool absent = false;  // written as object-null; `elements` is then empty

    bool operator==(const ArrayValue&) const = default;
};

struct FieldValue {
    std::string name;
    std::variant<Primitive, ArrayValue> value;

    bool operator==(const FieldValue&) const = default;
};

struct RecordValue {
    std::string className;
    std::vector<FieldValue> fields;  // in member order

    bool operator==(const RecordValue&) const = default;
};

// The stream for `record`, laid out as above. An absent array's elements are not written.
std::vector<uint8_t> writeRecord(const RecordValue& record);

// The root object of a parsed stream as a record. Fails (WrongRecord) when the root is not a class record
// or has a member of another kind than Primitive or PrimitiveArray. The library name is not checked.
Result<RecordValue> rootRecord(const Stream& stream);

// parse, then rootRecord.
Result<RecordValue> readRecord(std::span<const uint8_t> bytes);

}  // namespace engine::nrbf
