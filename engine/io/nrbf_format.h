#pragma once
// Vocabulary of the binary object-serialization stream ([MS-NRBF]) that save files are written in:
// the record, member and primitive type codes, primitive values, and the error value that the reader
// and the typed layer return.
//
// All integers in a stream are little-endian. Strings are length-prefixed: the UTF-8 byte count as a
// 7-bit variable-length integer (1 to 5 bytes), then the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The first byte of every record.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class member is stored.
enum class BinaryType : uint8_t {
    Primitive = 0,  // the value follows untagged
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  // the value is a reference to an array record (or null)
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,    // not a value type: never valid for a member or an array
    String = 18,  // likewise
};

// Names for messages: "ClassWithMembersAndTypes", "Int32", ...; "unknown" for codes outside the enumeration.
std::string_view recordTypeName(uint8_t code);
std::string_view binaryTypeName(uint8_t code);
std::string_view primitiveTypeName(uint8_t code);
inline std::string_view name(RecordType t) { return recordTypeName(uint8_t(t)); }
inline std::string_view name(BinaryType t) { return binaryTypeName(uint8_t(t)); }
inline std::string_view name(PrimitiveType t) { return primitiveTypeName(uint8_t(t)); }

// ---- primitive values ---------------------------------------------------------------------------

// A decimal number as the stream carries it: its text, an optional minus, digits and an optional point
// with digits ("-12.5"). The writer writes the text as given; the reader takes only that form.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
// 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// The stored 64 bits: ticks in the low 62 bits, the kind (unspecified, UTC, local) in the top two.
struct DateTime {
    int64_t bits = 0;
    bool operator==(const DateTime&) const = default;
};

// One value of a primitive type. Char holds one Unicode scalar value (stored as its UTF-8 bytes).
using Primitive = std::variant<bool, uint8_t, char32_t, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                               TimeSpan, DateTime, uint16_t, uint32_t, uint64_t>;

// The primitive type code that a C++ type stands for; defined for the alternatives of Primitive.
template <class T>
struct PrimitiveTypeOf;
template <> struct PrimitiveTypeOf<bool> { static constexpr PrimitiveType value = PrimitiveType::Boolean; };
template <> struct PrimitiveTypeOf<uint8_t> { static constexpr PrimitiveType value = PrimitiveType::Byte; };
template <> struct PrimitiveTypeOf<char32_t> { static constexpr PrimitiveType value = PrimitiveType::Char; };
template <> struct PrimitiveTypeOf<Decimal> { static constexpr PrimitiveType value = PrimitiveType::Decimal; };
template <> struct PrimitiveTypeOf<double> { static constexpr PrimitiveType value = PrimitiveType::Double; };
template <> struct PrimitiveTypeOf<int16_t> { static constexpr PrimitiveType value = PrimitiveType::Int16; };
template <> struct PrimitiveTypeOf<int32_t> { static constexpr PrimitiveType value = PrimitiveType::Int32; };
template <> struct PrimitiveTypeOf<int64_t> { static constexpr PrimitiveType value = PrimitiveType::Int64; };
template <> struct PrimitiveTypeOf<int8_t> { static constexpr PrimitiveType value = PrimitiveType::SByte; };
template <> struct PrimitiveTypeOf<float> { static constexpr PrimitiveType value = PrimitiveType::Single; };
template <> struct PrimitiveTypeOf<TimeSpan> { static constexpr PrimitiveType value = PrimitiveType::TimeSpan; };
template <> struct PrimitiveTypeOf<DateTime> { static constexpr PrimitiveType value = PrimitiveType::DateTime; };
template <> struct PrimitiveTypeOf<uint16_t> { static constexpr PrimitiveType value = PrimitiveType::UInt16; };
template <> struct PrimitiveTypeOf<uint32_t> { static constexpr PrimitiveType value = PrimitiveType::UInt32; };
template <> struct PrimitiveTypeOf<uint64_t> { static constexpr PrimitiveType value = PrimitiveType::UInt64; };

PrimitiveType typeOf(const Primitive& value);

// The elements of a primitive array; the alternative gives the element type.
namespace detail {
template <class V>
struct VectorsOf;
template <class... T>
struct VectorsOf<std::variant<T...>> {
    using type = std::variant<std::vector<T>...>;
};
}  // namespace detail
using PrimitiveArray = detail::VectorsOf<Primitive>::type;

PrimitiveType elementTypeOf(const PrimitiveArray& array);
size_t sizeOf(const PrimitiveArray& array);

namespace detail {
// Calls fn(std::type_identity<T>{}) with the C++ type that a primitive type code stands for. Returns false,
// without calling fn, for Null, String and codes outside the enumeration.
template <class F>
bool withPrimitiveType(uint8_t code, F&& fn) {
    switch (PrimitiveType(code)) {
        case PrimitiveType::Boolean: fn(std::type_identity<bool>{}); return true;
        case PrimitiveType::Byte: fn(std::type_identity<uint8_t>{}); return true;
        case PrimitiveType::Char: fn(std::type_identity<char32_t>{}); return true;
        case PrimitiveType::Decimal: fn(std::type_identity<Decimal>{}); return true;
        case PrimitiveType::Double: fn(std::type_identity<double>{}); return true;
        case PrimitiveType::Int16: fn(std::type_identity<int16_t>{}); return true;
        case PrimitiveType::Int32: fn(std::type_identity<int32_t>{}); return true;
        case PrimitiveType::Int64: fn(std::type_identity<int64_t>{}); return true;
        case PrimitiveType::SByte: fn(std::type_identity<int8_t>{}); return true;
        case PrimitiveType::Single: fn(std::type_identity<float>{}); return true;
        case PrimitiveType::TimeSpan: fn(std::type_identity<TimeSpan>{}); return true;
        case PrimitiveType::DateTime: fn(std::type_identity<DateTime>{}); return true;
        case PrimitiveType::UInt16: fn(std::type_identity<uint16_t>{}); return true;
        case PrimitiveType::UInt32: fn(std::type_identity<uint32_t>{}); return true;
        case PrimitiveType::UInt64: fn(std::type_identity<uint64_t>{}); return true;
        case PrimitiveType::Null:
        case PrimitiveType::String: return false;
    }
    return false;
}
}  // namespace detail

// ---- errors -------------------------------------------------------------------------------------

enum class ErrorKind {
    Truncated,              // the input ends inside a record
    MissingMessageEnd,      // the input ends between records, before the message-end record
    BadHeader,              // not a serialization header, or one with values this reader does not take
    UnknownRecordType,      // a record type code outside the enumeration
    UnsupportedRecordType,  // a valid record type that these streams never hold (or not at that place)
    BadValue,               // a type code, Boolean, character or count that is not allowed
    BadLength,              // a length or count beyond the bytes left, or negative
    InvalidUtf8,            // a string that is not well-formed UTF-8
    UnresolvedLibrary,      // a library id with no library record before it
    UnresolvedReference,    // an object id (root or member reference) that names no record
    DuplicateId,            // two libraries or two objects with the same id
    TypeMismatch,           // a reference to an array of another element type than the member declares
    WrongRecord,            // a well-formed stream that does not hold the record the caller asked for
    NoFile,                 // there is no file to read
    Io,                     // the file could not be read or written
};

struct Error {
    ErrorKind kind = ErrorKind::Truncated;
    size_t offset = 0;  // byte offset in the stream where the fault was found
    std::string message;

    // "byte 17: unsupported record type 4 (SystemClassWithMembersAndTypes)"; file errors carry no offset.
    std::string toString() const;
};

// A value or the error that prevented it.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Precondition: ok().
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    // Precondition: !ok().
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

}  // namespace engine::nrbf
