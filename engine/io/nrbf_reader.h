#pragma once
// Strict reader of object-serialization streams ([MS-NRBF]) of plain records: classes whose members are
// primitives or references, and arrays of primitives.
//
// Accepted: a serialization header (header id -1, version 1.0), then library records, class records with
// member types (ClassWithMembersAndTypes) and single-dimension primitive arrays (ArraySinglePrimitive) in
// any order, then the message-end record. Member values of non-primitive members are member references
// (they may point forward) or object-null, optionally preceded by library records. Ids may take any value;
// bytes after the message end are not read.
//
// Rejected, with an Error that names the fault and its byte offset: every other record type, a wrong
// header, a library id used before its library record, a reference or root id that names no record, two
// libraries or two objects with one id, a primitive-array member whose reference names an array of
// another element type, lengths and counts that are negative or exceed the bytes left, strings that are
// not well-formed UTF-8, Booleans other than 0 and 1, truncated records and a missing message end.
//
// The reader allocates in proportion to the bytes it has checked are present, reads nothing outside the
// input, and only ever builds the plain records below: names in the stream are kept as text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/nrbf_format.h"

namespace engine::nrbf {

// A member's name and how its values are stored.
struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray members only
    std::string className;                               // SystemClass and Class members only
    int32_t libraryId = 0;                               // Class members only
    bool operator==(const MemberInfo&) const = default;
};

struct ObjectReference {
    int32_t id = 0;
    bool operator==(const ObjectReference&) const = default;
};
struct NullObject {
    bool operator==(const NullObject&) const = default;
};
// A primitive member's value, or a non-primitive member's reference (resolved: it names a record of the
// stream) or null.
using MemberValue = std::variant<Primitive, ObjectReference, NullObject>;

struct ClassRecord {
    size_t offset = 0;  // of the record in the stream
    int32_t objectId = 0;
    std::string name;
    int32_t libraryId = 0;  // resolved: names a library of the stream
    std::vector<MemberInfo> members;
    std::vector<MemberValue> values;  // one per member, in member order
};

struct ArrayRecord {
    size_t offset = 0;
    int32_t objectId = 0;
    PrimitiveArray elements;
};

struct Stream {
    int32_t rootId = 0;                        // resolved: names a class or an array
    std::map<int32_t, std::string> libraries;  // library names by library id
    std::map<int32_t, ClassRecord> classes;    // by object id
    std::map<int32_t, ArrayRecord> arrays;     // by object id; no id is both a class and an array
    size_t size = 0;                           // bytes from the header through the message-end record

    // Null when the id names no record of that kind.
    const ClassRecord* findClass(int32_t id) const;
    const ArrayRecord* findArray(int32_t id) const;
};

// Parses the stream at the start of `bytes`.
Result<Stream> parse(std::span<const uint8_t> bytes);

}  // namespace engine::nrbf
