/*
 * Maps type codes of the stream to names for messages, and C++ values to their type codes. The
 * name functions take the raw byte, so a code outside the enumerations still gets a text,
 * "unknown". The variant functions go by the held C++ type through PrimitiveTypeOf.
 */
#include "engine/io/nrbf_format.h"

namespace engine::nrbf {

// Parser::unexpected compares the result with "unknown" to choose between an unknown and an
// unsupported record type, so adding or removing a case here also changes the error kind.
std::string_view recordTypeName(uint8_t code) {
    switch (code) {
        case 0: return "SerializedStreamHeader";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        case 13: return "ObjectNullMultiple256";
        case 14: return "ObjectNullMultiple";
        case 15: return "ArraySinglePrimitive";
        case 16: return "ArraySingleObject";
        case 17: return "ArraySingleString";
        case 21: return "MethodCall";
        case 22: return "MethodReturn";
        default: return "unknown";
    }
}

std::string_view binaryTypeName(uint8_t code) {
    switch (code) {
        case 0: return "Primitive";
        case 1: return "String";
        case 2: return "Object";
        case 3: return "SystemClass";
        case 4: return "Class";
        case 5: return "ObjectArray";
        case 6: return "StringArray";
        case 7: return "PrimitiveArray";
        default: return "unknown";
    }
}

// Null and String are named although no value can have them, so that a refusal can read "17
// (Null)".
std::string_view primitiveTypeName(uint8_t code) {
    switch (code) {
        case 1: return "Boolean";
        case 2: return "Byte";
        case 3: return "Char";
        case 5: return "Decimal";
        case 6: return "Double";
        case 7: return "Int16";
        case 8: return "Int32";
        case 9: return "Int64";
        case 10: return "SByte";
        case 11: return "Single";
        case 12: return "TimeSpan";
        case 13: return "DateTime";
        case 14: return "UInt16";
        case 15: return "UInt32";
        case 16: return "UInt64";
        case 17: return "Null";
        case 18: return "String";
        default: return "unknown";
    }
}

PrimitiveType typeOf(const Primitive& value) {
    // The variant's index is not the code: int32_t is alternative 6 but has code 8, so the type
    // itself is looked up.
    return std::visit([](const auto& v) { return PrimitiveTypeOf<std::decay_t<decltype(v)>>::value; }, value);
}

PrimitiveType elementTypeOf(const PrimitiveArray& array) {
    return std::visit([](const auto& v) { return PrimitiveTypeOf<typename std::decay_t<decltype(v)>::value_type>::value; },
                      array);
}

size_t sizeOf(const PrimitiveArray& array) {
    return std::visit([](const auto& v) { return v.size(); }, array);
}

std::string Error::toString() const {
    // Other kinds print their offset even when it is 0 or comes from readFile, as in "byte
    // 16777216: ..." for a file over the limit.
    if (kind == ErrorKind::Io || kind == ErrorKind::NoFile) return message;
    return "byte " + std::to_string(offset) + ": " + message;
}

}  // namespace engine::nrbf
