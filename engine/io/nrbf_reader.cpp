/*
 * Turns the bytes of a serialization stream into a Stream of libraries, class records and arrays,
 * or into the first error met. parse runs a Parser once: the header comes first, then records up
 * to the message end, then the check of references. The steps share the Stream being filled and
 * one error slot; a step that fails fills the slot and returns false, which its callers pass
 * straight up. Lengths and counts are checked against the bytes left before memory is set aside
 * for them.
 */
#include "engine/io/nrbf_reader.h"

#include <bit>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::nrbf {

// Null when no class record has this id, even if an array does. The pointer leads into the Stream
// and must not outlive it.
const ClassRecord* Stream::findClass(int32_t id) const {
    auto it = classes.find(id);
    return it == classes.end() ? nullptr : &it->second;
}

// In a parsed stream at most one of findClass and findArray succeeds for an id, because
// duplicateObject keeps classes and arrays from sharing one.
const ArrayRecord* Stream::findArray(int32_t id) const {
    auto it = arrays.find(id);
    return it == arrays.end() ? nullptr : &it->second;
}

namespace {

using std::to_string;

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// For messages, as in "15 (ArraySinglePrimitive)"; the number still tells something when the name
// is "unknown".
std::string typeCode(uint8_t code, std::string_view name) {
    return to_string(code) + " (" + std::string(name) + ")";
}

// The callback does nothing; only the result counts. Asking withPrimitiveType keeps the accepted
// codes the same as those that readPrimitive and arrayRecord dispatch on.
bool isValueType(uint8_t code) {
    return detail::withPrimitiveType(code, [](auto) {});
}

// Length of the UTF-8 sequence that a lead byte starts, 0 for a byte that cannot start one.
size_t utf8Length(uint8_t lead) {
    // The leading one bits give the length: 0xE2 is 1110 0010, so three bytes. Continuation bytes
    // (0x80 to 0xBF) and bytes from 0xF8 up match none of the masks.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Decodes one well-formed sequence of `length` bytes (overlong forms, surrogates and values above
// U+10FFFF are not well-formed).
std::optional<char32_t> decodeUtf8(const uint8_t* p, size_t length) {
    // Both tables are indexed by the length, 1 to 4, so callers must rule out 0 first. kMin holds
    // the smallest code point that needs that many bytes, which catches overlong forms: C0 80
    // decodes to 0, below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = p[0] & kLeadMask[length];
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

// Offset of the first byte that is not part of a well-formed sequence, or nullopt when all are.
std::optional<size_t> findInvalidUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const size_t len = utf8Length(p[i]);
        // The length is compared with the bytes left first, because decodeUtf8 has no bound of its
        // own. A sequence cut off by the end of the string is reported at its lead byte.
        if (len == 0 || len > n - i || !decodeUtf8(p + i, len)) return i;
        i += len;
    }
    return std::nullopt;
}

// Text that the writer of decimals produces: an optional minus, digits, and optionally a point and digits.
bool isDecimalText(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    // Takes a run of digits and tells whether there was at least one. That refuses "5.", ".5", "-"
    // and an empty text, while "-12.5" passes.
    auto digits = [&] {
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

// The fewest bytes one value of T takes in a stream.
template <class T>
constexpr size_t minEncodedSize() {
    // sizeof would be too high for some of these: a char32_t takes 4 bytes in memory but one in
    // the stream for an ASCII character, and a Decimal holds a std::string. Too high a figure
    // would make readArray refuse valid arrays.
    if constexpr (std::is_same_v<T, char32_t> || std::is_same_v<T, Decimal> || std::is_same_v<T, bool>) {
        return 1;
    } else {
        return sizeof(T);
    }
}

// Reads one stream from bytes it does not own, so the buffer must stay alive until run returns.
// run moves the result out, so a Parser is good for one call.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : b_(bytes) {}

    Result<Stream> run() {
        // The order matters: records starts where header left pos_, and resolve needs the complete
        // set of records. Whichever step returns false has set error_, so it can be dereferenced.
        if (!header() || !records() || !resolve()) return std::move(*error_);
        return std::move(s_);
    }

private:
    // A reference met while reading, kept for resolve: where it stands, the id it names, and the
    // class and member index that hold it. The owner is noted by id because its ClassRecord is
    // still a local of classRecord at that time.
    struct PendingReference {
        size_t offset;
        int32_t id;
        int32_t ownerId;
        size_t member;
    };

    std::span<const uint8_t> b_;
    size_t pos_ = 0;
    Stream s_;
    std::vector<PendingReference> references_;
    std::optional<Error> error_;

    // pos_ must never pass the end: the subtraction is unsigned and would wrap to a huge count,
    // and need would then let reads run out of the buffer.
    size_t left() const { return b_.size() - pos_; }

    // The result is false in every case, so a check can report and leave in one return statement.
    bool fail(ErrorKind kind, size_t at, std::string message) {
        error_ = Error{kind, at, std::move(message)};
        return false;
    }

    bool need(size_t n, std::string_view what) {
        if (left() >= n) return true;
        return fail(ErrorKind::Truncated, pos_,
                    "truncated " + std::string(what) + ": " + to_string(n) + " bytes needed, " + to_string(left()) +
                        " left");
    }

    // Checks nothing itself, so need(n) must have succeeded before, and n may be at most 8. The
    // lowest byte comes first: 2C 01 00 00 gives 0x2C + 1 * 256 = 300.
    uint64_t takeLittleEndian(size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t(b_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    bool readU8(uint8_t& out, std::string_view what) {
        if (!need(1, what)) return false;
        out = b_[pos_++];
        return true;
    }

    bool readI32(int32_t& out, std::string_view what) {
        if (!need(4, what)) return false;
        // The bit pattern is kept, so FF FF FF FF reads as -1, the header id that header asks for.
        out = int32_t(uint32_t(takeLittleEndian(4)));
        return true;
    }

    // A length-prefixed string: its UTF-8 byte count as a 7-bit variable-length integer (at most 5 bytes
    // and at most 2^31 - 1), then the bytes.
    bool readString(std::string& out, std::string_view what) {
        const size_t at = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t byte = 0;
            if (!readU8(byte, "length of " + std::string(what))) return false;
            // Four bytes carry 28 bits, so the fifth may add only bits 28 to 30. A fifth byte with
            // the continuation bit set is above 0x07 too, which ends the loop after five bytes at
            // most.
            if (i == 4 && byte > 0x07)
                return fail(ErrorKind::BadLength, at, "length of " + std::string(what) + " exceeds 2^31 - 1");
            // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
            // 300.
            length |= uint32_t(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) break;
        }
        if (length > left())
            return fail(ErrorKind::BadLength, at,
                        std::string(what) + " of " + to_string(length) + " bytes is longer than the " +
                            to_string(left()) + " bytes left");
        // The offset found is relative to the string, so pos_, still at its first byte, is added
        // to point into the stream.
        if (auto bad = findInvalidUtf8(b_.data() + pos_, length))
            return fail(ErrorKind::InvalidUtf8, pos_ + *bad, std::string(what) + " is not well-formed UTF-8");
        out.assign(reinterpret_cast<const char*>(b_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    template <class T>
    bool readValue(T& out, std::string_view what) {
        // Kept because readString has moved pos_ past the text by the time the decimal check can
        // fail.
        const size_t at = pos_;
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t byte = 0;
            if (!readU8(byte, what)) return false;
            if (byte > 1)
                return fail(ErrorKind::BadValue, at,
                            "Boolean " + std::string(what) + " is " + to_string(byte) + ", not 0 or 1");
            out = byte == 1;
        } else if constexpr (std::is_same_v<T, char32_t>) {
            // The lead byte must be there before the length can be known, and the whole sequence
            // before decodeUtf8 may read it. A character cut off by the end of the input is
            // therefore Truncated, not InvalidUtf8.
            if (!need(1, what)) return false;
            const size_t length = utf8Length(b_[pos_]);
            if (length == 0)
                return fail(ErrorKind::InvalidUtf8, at, "character " + std::string(what) + " is not well-formed UTF-8");
            if (!need(length, what)) return false;
            auto cp = decodeUtf8(b_.data() + pos_, length);
            if (!cp)
                return fail(ErrorKind::InvalidUtf8, at, "character " + std::string(what) + " is not well-formed UTF-8");
            out = *cp;
            pos_ += length;
        } else if constexpr (std::is_same_v<T, Decimal>) {
            if (!readString(out.text, what)) return false;
            if (!isDecimalText(out.text))
                return fail(ErrorKind::BadValue, at, "decimal " + std::string(what) + " " + inQuotes(out.text) +
                                                         " is not a number");
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            if (!need(8, what)) return false;
            out.ticks = int64_t(takeLittleEndian(8));
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (!need(8, what)) return false;
            out.bits = int64_t(takeLittleEndian(8));
        } else if constexpr (std::is_same_v<T, float>) {
            if (!need(4, what)) return false;
            out = std::bit_cast<float>(uint32_t(takeLittleEndian(4)));
        } else if constexpr (std::is_same_v<T, double>) {
            if (!need(8, what)) return false;
            out = std::bit_cast<double>(takeLittleEndian(8));
        } else {
            static_assert(std::is_integral_v<T>);
            if (!need(sizeof(T), what)) return false;
            // Narrowing to the unsigned type of the same width first keeps the low bits, and the
            // outer cast gives them their sign: FE FF as an int16_t is 0xFFFE, so -2.
            out = T(std::make_unsigned_t<T>(takeLittleEndian(sizeof(T))));
        }
        return true;
    }

    bool readPrimitive(uint8_t code, Primitive& out, std::string_view what) {
        bool ok = false;
        // Turns the run-time code into a C++ type for readValue. The code must have passed
        // isValueType, as classRecord sees to: for any other code the callback does not run, and
        // false would come back without an error set.
        detail::withPrimitiveType(code, [&](auto tag) {
            typename decltype(tag)::type v{};
            ok = readValue(v, what);
            out = std::move(v);
        });
        return ok;
    }

    // Reports a record that may not stand where it was found.
    bool unexpected(uint8_t type, size_t at, std::string_view where) {
        // The name table decides the kind of error: 18 has no name and is unknown, while 4 is a
        // known type that is not accepted at this place.
        const std::string_view n = recordTypeName(type);
        if (n == "unknown") return fail(ErrorKind::UnknownRecordType, at, "unknown record type " + to_string(type));
        return fail(ErrorKind::UnsupportedRecordType, at,
                    "unsupported record type " + typeCode(type, n) + " " + std::string(where));
    }

    // True means the id is still free; false, with the error set, that a class or an array already
    // has it.
    bool duplicateObject(int32_t id, size_t at) {
        if (s_.classes.count(id) || s_.arrays.count(id))
            return fail(ErrorKind::DuplicateId, at, "object id " + to_string(id) + " is used twice");
        return true;
    }

    bool knownLibrary(int32_t id, size_t at, std::string_view user) {
        if (s_.libraries.count(id)) return true;
        return fail(ErrorKind::UnresolvedLibrary, at,
                    std::string(user) + " names library " + to_string(id) + ", which has no library record before it");
    }

    bool header() {
        if (b_.empty()) return fail(ErrorKind::Truncated, 0, "empty stream: no serialization header");
        if (b_[0] != uint8_t(RecordType::SerializedStreamHeader))
            return fail(ErrorKind::BadHeader, 0,
                        "the stream starts with record type " + typeCode(b_[0], recordTypeName(b_[0])) +
                            ", not a serialization header");
        // The header takes 17 bytes: the type at 0, then four integers at 1 (root id), 5 (header
        // id), 9 (major) and 13 (minor). The fixed offsets in the errors below come from this.
        pos_ = 1;
        int32_t headerId = 0, major = 0, minor = 0;
        if (!readI32(s_.rootId, "serialization header") || !readI32(headerId, "serialization header") ||
            !readI32(major, "serialization header") || !readI32(minor, "serialization header"))
            return false;
        if (headerId != -1)
            return fail(ErrorKind::BadHeader, 5,
                        "header id " + to_string(headerId) + ": streams with header objects are not supported");
        if (major != 1 || minor != 0)
            return fail(ErrorKind::BadHeader, 9,
                        "format version " + to_string(major) + "." + to_string(minor) + ", expected 1.0");
        return true;
    }

    bool records() {
        for (;;) {
            // Tested apart from need so that input ending exactly between two records gives
            // MissingMessageEnd, and input ending inside one gives Truncated.
            if (left() == 0) return fail(ErrorKind::MissingMessageEnd, pos_, "the stream ends before its message end");
            const size_t at = pos_;
            const uint8_t type = b_[pos_++];
            switch (RecordType(type)) {
                // Bytes after the message end are not looked at; size tells how many the stream
                // itself took.
                case RecordType::MessageEnd: s_.size = pos_; return true;
                case RecordType::BinaryLibrary:
                    if (!library(at)) return false;
                    break;
                case RecordType::ClassWithMembersAndTypes:
                    if (!classRecord(at)) return false;
                    break;
                case RecordType::ArraySinglePrimitive:
                    if (!arrayRecord(at)) return false;
                    break;
                default: return unexpected(type, at, "between records");
            }
        }
    }

    bool library(size_t at) {
        int32_t id = 0;
        std::string libraryName;
        if (!readI32(id, "library record") || !readString(libraryName, "library name")) return false;
        // emplace leaves an existing entry as it is and reports that nothing was inserted, so the
        // test and the insertion are one step.
        if (!s_.libraries.emplace(id, std::move(libraryName)).second)
            return fail(ErrorKind::DuplicateId, at, "library id " + to_string(id) + " is used twice");
        return true;
    }

    bool classRecord(size_t at) {
        ClassRecord c;
        c.offset = at;
        int32_t count = 0;
        if (!readI32(c.objectId, "class record") || !readString(c.name, "class name")) return false;
        const std::string user = "class " + inQuotes(c.name);
        const size_t countAt = pos_;
        if (!readI32(count, "member count")) return false;
        // Each member takes at least a name length and a type byte.
        if (count < 0) return fail(ErrorKind::BadLength, countAt, user + " has a negative member count");
        // Keeps the resize below in proportion to the input: with 7 bytes left at most 7 / 2 = 3
        // members fit, so a count of 4 is refused. The negative test has to come first, as -1
        // would become a huge size_t.
        if (size_t(count) > left() / 2)
            return fail(ErrorKind::BadLength, countAt,
                        user + " has " + to_string(count) + " members, more than the " + to_string(left()) +
                            " bytes left can hold");
        c.members.resize(size_t(count));
        // The stream holds all the names, then all the type bytes, then the extra information of
        // each member, hence three passes over the same list.
        for (MemberInfo& m : c.members)
            if (!readString(m.name, "member name")) return false;
        for (MemberInfo& m : c.members) {
            const size_t typeAt = pos_;
            uint8_t type = 0;
            if (!readU8(type, "member types")) return false;
            if (type > uint8_t(BinaryType::PrimitiveArray))
                return fail(ErrorKind::BadValue, typeAt,
                            "member " + inQuotes(m.name) + " has unknown member type " + to_string(type));
            m.type = BinaryType(type);
        }
        for (MemberInfo& m : c.members) {
            const size_t infoAt = pos_;
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: {
                    uint8_t code = 0;
                    if (!readU8(code, "member type information")) return false;
                    if (!isValueType(code))
                        return fail(ErrorKind::BadValue, infoAt,
                                    "member " + inQuotes(m.name) + " has primitive type " +
                                        typeCode(code, primitiveTypeName(code)) + ", which is not a value type");
                    m.primitiveType = PrimitiveType(code);
                    break;
                }
                case BinaryType::SystemClass:
                    if (!readString(m.className, "member class name")) return false;
                    break;
                case BinaryType::Class:
                    if (!readString(m.className, "member class name") ||
                        !readI32(m.libraryId, "member type information"))
                        return false;
                    // pos_ - 4 is where the library id just read begins.
                    if (!knownLibrary(m.libraryId, pos_ - 4, "member " + inQuotes(m.name))) return false;
                    break;
                // The other member types have no extra information. Reading a byte for them would
                // put all that follows out of step.
                default: break;
            }
        }
        if (!readI32(c.libraryId, "class record")) return false;
        // Testing the object id before the values are read is enough: the values can bring in
        // libraries, nulls and references, but no new object.
        if (!knownLibrary(c.libraryId, pos_ - 4, user) || !duplicateObject(c.objectId, at)) return false;

        // Each member adds exactly one value, so values[i] belongs to members[i];
        // RecordLayout::fromStream relies on that.
        c.values.reserve(c.members.size());
        for (size_t i = 0; i < c.members.size(); ++i) {
            const MemberInfo& m = c.members[i];
            const std::string what = "value of member " + inQuotes(m.name);
            if (m.type == BinaryType::Primitive) {
                Primitive v;
                if (!readPrimitive(uint8_t(m.primitiveType), v, what)) return false;
                c.values.emplace_back(std::move(v));
                continue;
            }
            // Library records may stand in front of a member's value. Each is stored and the loop
            // goes round again; a null or a reference ends it, and any other record is an error.
            for (;;) {
                const size_t valueAt = pos_;
                uint8_t type = 0;
                if (!readU8(type, what)) return false;
                if (type == uint8_t(RecordType::BinaryLibrary)) {
                    if (!library(valueAt)) return false;
                    continue;
                }
                if (type == uint8_t(RecordType::ObjectNull)) {
                    c.values.emplace_back(NullObject{});
                } else if (type == uint8_t(RecordType::MemberReference)) {
                    int32_t id = 0;
                    if (!readI32(id, "member reference")) return false;
                    // The record named may come later in the stream, so the id is only noted here
                    // and checked in resolve.
                    references_.push_back({valueAt, id, c.objectId, i});
                    c.values.emplace_back(ObjectReference{id});
                } else {
                    return unexpected(type, valueAt, "as the " + what);
                }
                break;
            }
        }
        // Stored only once complete; a record that fails halfway never gets into the Stream.
        s_.classes.emplace(c.objectId, std::move(c));
        return true;
    }

    template <class T>
    bool readArray(size_t count, size_t lengthAt, PrimitiveArray& out) {
        // This has to come before the reserve, so that a false count cannot claim memory the input
        // does not back. With 39 bytes left at most 39 / 4 = 9 Int32 values fit, so 10 are
        // refused. Dividing also avoids an overflow that multiplying the count could cause.
        if (count > left() / minEncodedSize<T>())
            return fail(ErrorKind::BadLength, lengthAt,
                        "array of " + to_string(count) + " " + std::string(name(PrimitiveTypeOf<T>::value)) +
                            " values is longer than the " + to_string(left()) + " bytes left");
        std::vector<T> values;
        values.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            T v{};
            if (!readValue(v, "array element")) return false;
            values.push_back(std::move(v));
        }
        out = std::move(values);
        return true;
    }

    bool arrayRecord(size_t at) {
        ArrayRecord a;
        a.offset = at;
        int32_t length = 0;
        uint8_t code = 0;
        if (!readI32(a.objectId, "array record")) return false;
        const size_t lengthAt = pos_;
        if (!readI32(length, "array length")) return false;
        if (length < 0) return fail(ErrorKind::BadLength, lengthAt, "negative array length " + to_string(length));
        const size_t typeAt = pos_;
        if (!readU8(code, "array element type")) return false;
        if (!isValueType(code))
            return fail(ErrorKind::BadValue, typeAt,
                        "array element type " + typeCode(code, primitiveTypeName(code)) + " is not a value type");
        if (!duplicateObject(a.objectId, at)) return false;
        bool ok = false;
        // The code was checked above, so the callback does run, and a false ok means that
        // readArray has set the error.
        detail::withPrimitiveType(code, [&](auto tag) {
            ok = readArray<typename decltype(tag)::type>(size_t(length), lengthAt, a.elements);
        });
        if (!ok) return false;
        s_.arrays.emplace(a.objectId, std::move(a));
        return true;
    }

    bool resolve() {
        // An array is accepted as root too; it is checkRoot that asks for a class record. Offset 1
        // is where the header holds the root id.
        if (!s_.findClass(s_.rootId) && !s_.findArray(s_.rootId))
            return fail(ErrorKind::UnresolvedReference, 1,
                        "root object id " + to_string(s_.rootId) + " names no record of the stream");
        for (const PendingReference& r : references_) {
            // The owner is sure to be there: classRecord either stored it after noting the
            // reference or failed and ended the parse.
            const ClassRecord& owner = s_.classes.at(r.ownerId);
            const MemberInfo& m = owner.members[r.member];
            const std::string user = "member " + inQuotes(m.name) + " of class " + inQuotes(owner.name);
            const ArrayRecord* array = s_.findArray(r.id);
            if (!array && !s_.findClass(r.id))
                return fail(ErrorKind::UnresolvedReference, r.offset,
                            user + " refers to object " + to_string(r.id) + ", which the stream does not hold");
            // For the other member types it is enough that the object exists; its type is not
            // compared with the declared one.
            if (m.type != BinaryType::PrimitiveArray) continue;
            const std::string expected = "an array of " + std::string(name(m.primitiveType));
            if (!array)
                return fail(ErrorKind::TypeMismatch, r.offset,
                            user + " holds " + expected + " but refers to class record " + to_string(r.id));
            // Together with the test for a class record above, this lets RecordLayout::assign
            // follow a reference and take the vector out with std::get.
            if (elementTypeOf(array->elements) != m.primitiveType)
                return fail(ErrorKind::TypeMismatch, r.offset,
                            user + " holds " + expected + " but refers to an array of " +
                                std::string(name(elementTypeOf(array->elements))));
        }
        return true;
    }
};

}  // namespace

// An empty span is allowed and gives a Truncated error at offset 0.
Result<Stream> parse(std::span<const uint8_t> bytes) { return Parser(bytes).run(); }

}  // namespace engine::nrbf
