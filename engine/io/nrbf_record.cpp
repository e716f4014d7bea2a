/*
 * Turns a RecordValue into a serialization stream, and a parsed stream back into a RecordValue.
 * writeRecord appends record after record to one Writer buffer and walks the fields several times,
 * because names, types, values and array contents lie in separate runs. Object ids alone tie an
 * array to its member, so two of those walks must count ids alike. In the other direction,
 * readRecord passes the bytes to parse, and rootRecord copies the root class's members into
 * fields, relying on what parse has checked.
 */
#include "engine/io/nrbf_record.h"

#include <bit>
#include <utility>

namespace engine::nrbf {
namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// Arrays count up from here, clear of the class's own id, because the reader rejects two objects
// with one id.
constexpr int32_t kFirstArrayId = 3;

class Writer {
public:
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    void record(RecordType t) { u8(uint8_t(t)); }
    void littleEndian(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { littleEndian(uint32_t(v), 4); }

    void string(std::string_view s) {
        // 7-bit variable-length byte count, low groups first.
        auto n = uint32_t(s.size());
        // Each byte but the last has its high bit set to say that more follow. A length of 300
        // gives 0xAC (low seven bits 0x2C plus the flag), then 300 >> 7 = 2; an empty string is
        // the single byte 0.
        while (n >= 0x80) {
            u8(uint8_t(n | 0x80));
            n >>= 7;
        }
        u8(uint8_t(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }

    // Expects a code point that value has already made encodable. U+20AC takes the three-byte
    // branch and gives E2 82 AC.
    void utf8(char32_t c) {
        if (c < 0x80) {
            u8(uint8_t(c));
        } else if (c < 0x800) {
            u8(uint8_t(0xC0 | (c >> 6)));
            u8(uint8_t(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            u8(uint8_t(0xE0 | (c >> 12)));
            u8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
            u8(uint8_t(0x80 | (c & 0x3F)));
        } else {
            u8(uint8_t(0xF0 | (c >> 18)));
            u8(uint8_t(0x80 | ((c >> 12) & 0x3F)));
            u8(uint8_t(0x80 | ((c >> 6) & 0x3F)));
            u8(uint8_t(0x80 | (c & 0x3F)));
        }
    }

    // Chooses the encoding by static type, so members and array elements share it. Characters take
    // one to four bytes, so the byte length of a character array does not follow from its count.
    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            u8(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, char32_t>) {
            // A value that UTF-8 cannot carry (a surrogate or beyond U+10FFFF) is written as U+FFFD, as the
            // platform's encoder does.
            utf8((v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF ? char32_t(0xFFFD) : v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
            string(v.text);
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            littleEndian(uint64_t(v.ticks), 8);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            littleEndian(uint64_t(v.bits), 8);
        } else if constexpr (std::is_same_v<T, float>) {
            littleEndian(std::bit_cast<uint32_t>(v), 4);
        } else if constexpr (std::is_same_v<T, double>) {
            littleEndian(std::bit_cast<uint64_t>(v), 8);
        } else {
            littleEndian(uint64_t(std::make_unsigned_t<T>(v)), sizeof(T));
        }
    }
};

PrimitiveType memberPrimitiveType(const FieldValue& f) {
    if (auto* p = std::get_if<Primitive>(&f.value)) return typeOf(*p);
    return elementTypeOf(std::get<ArrayValue>(f.value).elements);
}

bool isArray(const FieldValue& f) { return std::holds_alternative<ArrayValue>(f.value); }

}  // namespace

std::vector<uint8_t> writeRecord(const RecordValue& record) {
    Writer w;
    w.record(RecordType::SerializedStreamHeader);
    w.i32(kRootId);
    w.i32(-1);  // no header objects
    w.i32(1);   // major version
    w.i32(0);   // minor version

    w.record(RecordType::BinaryLibrary);
    w.i32(kLibraryId);
    w.string(kScriptLibraryName);

    w.record(RecordType::ClassWithMembersAndTypes);
    w.i32(kRootId);
    w.string(record.className);
    w.i32(int32_t(record.fields.size()));
    // The format stores all names, then all member types, then all primitive types, so each needs
    // its own pass; position alone links them.
    for (const FieldValue& f : record.fields) w.string(f.name);
    for (const FieldValue& f : record.fields)
        w.u8(uint8_t(isArray(f) ? BinaryType::PrimitiveArray : BinaryType::Primitive));
    for (const FieldValue& f : record.fields) w.u8(uint8_t(memberPrimitiveType(f)));
    w.i32(kLibraryId);

    // Only present arrays use up an id. With fields int, absent array, array, array, the values
    // written are the int, a null, a reference to 3 and a reference to 4.
    int32_t nextId = kFirstArrayId;
    for (const FieldValue& f : record.fields) {
        if (auto* p = std::get_if<Primitive>(&f.value)) {
            std::visit([&](const auto& v) { w.value(v); }, *p);
        } else if (std::get<ArrayValue>(f.value).absent) {
            w.record(RecordType::ObjectNull);
        } else {
            w.record(RecordType::MemberReference);
            w.i32(nextId++);
        }
    }

    // Counts again from the same start with the same skips, so each array gets the id its member
    // referred to.
    int32_t id = kFirstArrayId;
    for (const FieldValue& f : record.fields) {
        const auto* a = std::get_if<ArrayValue>(&f.value);
        if (!a || a->absent) continue;
        w.record(RecordType::ArraySinglePrimitive);
        w.i32(id++);
        w.i32(int32_t(sizeOf(a->elements)));
        w.u8(uint8_t(elementTypeOf(a->elements)));
        std::visit(
            [&](const auto& values) {
                for (const auto& v : values) w.value(v);
            },
            a->elements);
    }

    w.record(RecordType::MessageEnd);
    // The move is needed: a member of a local object would otherwise be copied on return.
    return std::move(w.bytes);
}

Result<RecordValue> rootRecord(const Stream& stream) {
    const ClassRecord* root = stream.findClass(stream.rootId);
    if (!root) {
        const ArrayRecord* array = stream.findArray(stream.rootId);
        // parse resolves the root id to a class or an array, so the fallbacks 0 and "unknown" only
        // serve a Stream built some other way.
        return Error{ErrorKind::WrongRecord, array ? array->offset : 0,
                     "the root object is an array of " +
                         std::string(array ? name(elementTypeOf(array->elements)) : "unknown") +
                         ", not a class record"};
    }
    RecordValue out;
    out.className = root->name;
    out.fields.reserve(root->members.size());
    for (size_t i = 0; i < root->members.size(); ++i) {
        const MemberInfo& m = root->members[i];
        const MemberValue& v = root->values[i];
        FieldValue f{m.name, {}};
        if (m.type == BinaryType::Primitive) {
            f.value = std::get<Primitive>(v);
        } else if (m.type == BinaryType::PrimitiveArray) {
            ArrayValue a;
            if (auto* ref = std::get_if<ObjectReference>(&v)) {
                a.elements = stream.findArray(ref->id)->elements;  // the reader checked that it exists
            } else {
                // A null carries no element type, so it is taken from the member's declaration:
                // the empty vector selects the matching alternative, and writing the record again
                // yields the same type.
                detail::withPrimitiveType(uint8_t(m.primitiveType),
                                          [&](auto tag) { a.elements = std::vector<typename decltype(tag)::type>{}; });
                a.absent = true;
            }
            f.value = std::move(a);
        } else {
            return Error{ErrorKind::WrongRecord, root->offset,
                         "member '" + m.name + "' of class '" + root->name + "' is of member type " +
                             std::string(name(m.type)) + "; only primitives and primitive arrays are read"};
        }
        out.fields.push_back(std::move(f));
    }
    return out;
}

Result<RecordValue> readRecord(std::span<const uint8_t> bytes) {
    Result<Stream> stream = parse(bytes);
    if (!stream) return stream.error();
    return rootRecord(stream.value());
}

}  // namespace engine::nrbf
