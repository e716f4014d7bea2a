/*
 * Compares the root of a parsed stream with the class name and members that a RecordLayout
 * declares, and words the first difference as a WrongRecord error. The checks run from coarse to
 * fine: record kind, class name, member count, then each member in order. RecordLayout::fromStream
 * copies values out only after this passes.
 */
#include "engine/io/nrbf_layout.h"

namespace engine::nrbf::detail {
namespace {

// Gives a member's type as a reader would write it: "Int32", "Int32[]", the class name, or the
// name of the member type.
std::string describe(BinaryType type, PrimitiveType primitiveType, std::string_view className) {
    switch (type) {
        case BinaryType::Primitive: return std::string(name(primitiveType));
        case BinaryType::PrimitiveArray: return std::string(name(primitiveType)) + "[]";
        case BinaryType::SystemClass:
        case BinaryType::Class: return std::string(className);
        default: return std::string(name(type));
    }
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::optional<Error> checkRoot(const Stream& stream, std::string_view className,
                               std::span<const ExpectedMember> members) {
    const ClassRecord* root = stream.findClass(stream.rootId);
    // Parsing already made sure that the root id names a class or an array, so a missing class
    // means an array.
    if (!root) {
        const ArrayRecord* array = stream.findArray(stream.rootId);
        return Error{ErrorKind::WrongRecord, array ? array->offset : 0,
                     "the root object is an array, not a " + inQuotes(className) + " record"};
    }
    if (root->name != className)
        return Error{ErrorKind::WrongRecord, root->offset,
                     "the root object is a " + inQuotes(root->name) + " record, not a " + inQuotes(className) + " record"};
    // The sizes must agree before the loop, which uses one index for both lists.
    if (root->members.size() != members.size())
        return Error{ErrorKind::WrongRecord, root->offset,
                     "the " + inQuotes(className) + " record has " + std::to_string(root->members.size()) +
                         " members, expected " + std::to_string(members.size())};
    for (size_t i = 0; i < members.size(); ++i) {
        const MemberInfo& m = root->members[i];
        const ExpectedMember& e = members[i];
        // Expected members are primitives or primitive arrays, so equal kinds carry a primitive type.
        const bool sameType = m.type == e.type && m.primitiveType == e.primitiveType;
        if (m.name != e.name || !sameType)
            return Error{ErrorKind::WrongRecord, root->offset,
                         "member " + std::to_string(i + 1) + " of the " + inQuotes(className) + " record is " +
                             inQuotes(m.name) + " (" + describe(m.type, m.primitiveType, m.className) +
                             "), expected " + inQuotes(e.name) + " (" + describe(e.type, e.primitiveType, {}) + ")"};
    }
    // From here on RecordLayout::assign may use std::get without testing the types again.
    return std::nullopt;
}

}  // namespace engine::nrbf::detail
