// The strict reader: what the platform's serializer writes is read, everything else is rejected with an
// error that says what and where.

#include "engine/io/nrbf_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/io/nrbf_record.h"
#include "nrbf_test_support.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;
using nrbf_test::fixture;
using nrbf_test::kStorageLayout;
using nrbf_test::StorageRecord;

// A storage record as the platform writes it: currentCar 1, money 250, carsUnlocked {true, false}.
Bytes validStorage() {
    // Most tests below start from this stream and change a byte or append to it. They rely on its
    // end: the array header, two element bytes, then the single message-end byte.
    Bytes b;
    b.header().library(2, "Lib");
    // The class is object 1 in library 2. Its values follow in member order, and the last one is
    // no array but a reference (0x09) to object 3.
    nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x09}).i32(3);
    // The array record itself: type 0x0F, object id 3, length 2, element type Boolean (0x01), then
    // one byte for each element.
    b.u8({0x0F}).i32(3).i32(2).u8({0x01}).u8({0x01, 0x00});
    return b.end();
}
// What validStorage() must decode to.
const StorageRecord kValidStorage{1, 250, std::vector<bool>{true, false}};

struct AcceptCase {
    const char* name;
    // A function instead of finished bytes, so that a case can be built from several statements
    // inside the table.
    std::function<Bytes()> bytes;
    StorageRecord expected;
};

TEST(NrbfReader, AcceptsWhatThePlatformSerializerWrites) {
    const AcceptCase cases[] = {
        {"the usual layout", validStorage, kValidStorage},
        {"another library name and id",
         [] {
             // The class record must name the same library id, 77, that the library record
             // declares. The name and the number themselves are free.
             Bytes b;
             b.header().library(77, "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
             nrbf_test::storageClass(b, 1, 77).i32(1).i32(250).u8({0x09}).i32(3);
             return b.u8({0x0F}).i32(3).i32(2).u8({0x01}).u8({0x01, 0x00}).end();
         },
         kValidStorage},
        {"other object ids",
         [] {
             // The root is found through the id in the header, here 1000, and the array through
             // the id in the reference, here 42. Neither the numbers nor their order carry a
             // meaning.
             Bytes b;
             b.header(1000).library(5, "Lib");
             nrbf_test::storageClass(b, 1000, 5).i32(1).i32(250).u8({0x09}).i32(42);
             return b.u8({0x0F}).i32(42).i32(2).u8({0x01}).u8({0x01, 0x00}).end();
         },
         kValidStorage},
        {"the array before the class that refers to it",
         [] {
             // References are matched by id over the whole stream, so an array may come before the
             // class that points to it.
             Bytes b;
             b.header().library(2, "Lib").u8({0x0F}).i32(3).i32(2).u8({0x01}).u8({0x01, 0x00});
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x09}).i32(3);
             return b.end();
         },
         kValidStorage},
        {"object-null in place of the array",
         [] {
             // 0x0A stands where the reference would be. The member then reads as absent, which is
             // not the same as the empty array of the next case.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x0A});
             return b.end();
         },
         {1, 250, std::nullopt}},
        {"an array of length 0",
         [] {
             // The reference leads to a real array record with no element bytes, so the member is
             // present and empty. The -4 shows that the reader does not judge the numbers it
             // finds.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(-4).i32(0).u8({0x09}).i32(3);
             return b.u8({0x0F}).i32(3).i32(0).u8({0x01}).end();
         },
         {-4, 0, std::vector<bool>{}}},
        {"bytes after the message end",
         [] {
             // The appended bytes start with a value that is no record type and end with a second
             // message end. Reading has stopped before them, so none of this counts.
             Bytes b = validStorage();
             return b.u8({0xFF, 0x00, 0x05, 0x0B});
         },
         kValidStorage},
        {"a library record before a member value",
         [] {
             // The extra library record sits between the second and the third member value, so the
             // reader has to take it in and then go on with the same class.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).library(8, "More").u8({0x09}).i32(3);
             return b.u8({0x0F}).i32(3).i32(2).u8({0x01}).u8({0x01, 0x00}).end();
         },
         kValidStorage},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Result<StorageRecord> r = kStorageLayout.read(c.bytes().v);
        ASSERT_TRUE(r.ok()) << r.error().toString();
        EXPECT_EQ(r.value(), c.expected);
    }
}

TEST(NrbfReader, StreamSizeStopsAtTheMessageEnd) {
    Bytes b = validStorage();
    // Taken before the extra bytes are added, because size has to report the length of the message
    // and not that of the buffer.
    const size_t size = b.v.size();
    b.u8({0x00, 0x01, 0x02});
    Result<Stream> s = parse(b.v);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value().size, size);
}

// A stream that must fail, with the error kind and the piece of text that show it failed for the
// intended reason and not for some earlier fault.
struct RejectCase {
    const char* name;
    std::function<Bytes()> bytes;
    ErrorKind kind;
    const char* message;  // part of the error message
};

// A stream of one class "C" (object id 1, library 2) with one member of the given type bytes, then `value`.
Bytes oneMember(std::initializer_list<uint8_t> typeAndInfo, std::initializer_list<uint8_t> value) {
    // Record type 0x05 is a class with its members described: object id, name, member count,
    // member names, then the type bytes and any extra type information, the library id, and at
    // last the value. A case can therefore spoil the type or the value alone and leave the rest
    // valid.
    Bytes b;
    b.header().library(2, "Lib").u8({0x05}).i32(1).str("C").i32(1).str("m").u8(typeAndInfo).i32(2).u8(value);
    return b.end();
}

TEST(NrbfReader, RejectsMalformedStreamsWithAClearError) {
    const RejectCase cases[] = {
        {"no serialization header",
         [] {
             // The first byte is the record type of the header, so nothing after it gets a chance
             // to be read.
             Bytes b = validStorage();
             b.v[0] = 0x01;
             return b;
         },
         ErrorKind::BadHeader, "not a serialization header"},
        {"format version 2.0", [] { return Bytes().u8({0x00}).i32(1).i32(-1).i32(2).i32(0); }, ErrorKind::BadHeader,
         "version 2.0"},
        {"header objects", [] { return Bytes().u8({0x00}).i32(1).i32(4).i32(1).i32(0); }, ErrorKind::BadHeader,
         "header id 4"},
        {"unknown record type", [] { return Bytes().header().library(2, "Lib").u8({0x30}); },
         ErrorKind::UnknownRecordType, "unknown record type 48"},
        {"unsupported record type", [] { return Bytes().header().u8({0x06}).i32(1).str("text").end(); },
         ErrorKind::UnsupportedRecordType, "BinaryObjectString"},
        {"a second header", [] { return Bytes().header().header().end(); }, ErrorKind::UnsupportedRecordType,
         "SerializedStreamHeader"},
        {"a class before its library",
         [] {
             // Unlike an array, which may come later, a library has to be declared before the
             // class that names it.
             Bytes b;
             b.header();
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x0A});
             return b.library(2, "Lib").end();
         },
         ErrorKind::UnresolvedLibrary, "library 2"},
        {"a member class in an unknown library",
         [] { return oneMember({0x04, 0x01, 'X', 0x09, 0x00, 0x00, 0x00}, {0x0A}); }, ErrorKind::UnresolvedLibrary,
         "library 9"},
        {"a reference to no record",
         [] {
             // The reference asks for object 4, while the only array in the stream has id 3.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x09}).i32(4);
             return b.u8({0x0F}).i32(3).i32(0).u8({0x01}).end();
         },
         ErrorKind::UnresolvedReference, "object 4"},
        {"a root id that names no record",
         [] {
             // Byte 1 is the low byte of the little-endian root id, which turns root 1 into root
             // 7.
             Bytes b = validStorage();
             b.v[1] = 7;
             return b;
         },
         ErrorKind::UnresolvedReference, "root object id 7"},
        {"two arrays with one id",
         [] {
             // The message end is taken off and put back after a second array, because anything
             // behind it would be ignored. The new array repeats id 3.
             Bytes b = validStorage();
             b.v.pop_back();
             return b.u8({0x0F}).i32(3).i32(0).u8({0x01}).end();
         },
         ErrorKind::DuplicateId, "object id 3"},
        {"an array with the root's id",
         [] {
             // Classes and arrays share one set of object ids, so an array may not take id 1 from
             // the class.
             Bytes b = validStorage();
             b.v.pop_back();
             return b.u8({0x0F}).i32(1).i32(0).u8({0x01}).end();
         },
         ErrorKind::DuplicateId, "object id 1"},
        {"two libraries with one id", [] { return Bytes().header().library(2, "A").library(2, "B").end(); },
         ErrorKind::DuplicateId, "library id 2"},
        {"a Boolean array member referring to an Int32 array",
         [] {
             // The class declares a Boolean array, but object 3 holds Int32 elements (0x08). The
             // reference resolves and still has to be refused.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x09}).i32(3);
             return b.u8({0x0F}).i32(3).i32(1).u8({0x08}).i32(5).end();
         },
         ErrorKind::TypeMismatch, "refers to an array of Int32"},
        {"an array member referring to a class",
         [] {
             // The array member refers to object 1, the very class it belongs to.
             Bytes b;
             b.header().library(2, "Lib");
             nrbf_test::storageClass(b, 1, 2).i32(1).i32(250).u8({0x09}).i32(1);
             return b.end();
         },
         ErrorKind::TypeMismatch, "refers to class record 1"},
        {"a huge array length", [] { return Bytes().header().u8({0x0F}).i32(1).i32(0x7FFFFFFF).u8({0x08}).end(); },
         ErrorKind::BadLength, "longer than"},
        {"a negative array length", [] { return Bytes().header().u8({0x0F}).i32(1).i32(-1).u8({0x01}).end(); },
         ErrorKind::BadLength, "negative array length"},
        {"a negative member count",
         [] { return Bytes().header().library(2, "L").u8({0x05}).i32(1).str("C").i32(-3).end(); },
         ErrorKind::BadLength, "negative member count"},
        {"a huge member count",
         [] { return Bytes().header().library(2, "L").u8({0x05}).i32(1).str("C").i32(0x7FFFFFFF).end(); },
         ErrorKind::BadLength, "members, more than"},
        {"a string longer than the stream",
         [] { return Bytes().header().library(2, "L").u8({0x05}).i32(1).u8({0x7F}).text("PLAY").end(); },
         ErrorKind::BadLength, "longer than the"},
        {"a string length beyond 31 bits",
         [] { return Bytes().header().u8({0x0C}).i32(2).u8({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).end(); },
         ErrorKind::BadLength, "exceeds 2^31 - 1"},
        {"a string length of more than five bytes",
         [] { return Bytes().header().u8({0x0C}).i32(2).u8({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).end(); },
         ErrorKind::BadLength, "exceeds 2^31 - 1"},
        {"invalid UTF-8", [] { return Bytes().header().library(2, "L\xC3\x28").end(); }, ErrorKind::InvalidUtf8,
         "library name"},
        {"overlong UTF-8", [] { return Bytes().header().library(2, "\xC0\xAF").end(); }, ErrorKind::InvalidUtf8,
         "UTF-8"},
        {"a UTF-8 surrogate", [] { return Bytes().header().library(2, "\xED\xA0\x80").end(); },
         ErrorKind::InvalidUtf8, "UTF-8"},
        {"UTF-8 cut at the string's end", [] { return Bytes().header().library(2, "ab\xE2\x82").end(); },
         ErrorKind::InvalidUtf8, "UTF-8"},
        {"a character that is not UTF-8", [] { return oneMember({0x00, 0x03}, {0xFF}); }, ErrorKind::InvalidUtf8,
         "character"},
        {"a Boolean of 2",
         [] {
             // The last byte is the message end, so the one before it is the second array element.
             // It changes from 0 to 2.
             Bytes b = validStorage();
             b.v[b.v.size() - 2] = 2;
             return b;
         },
         ErrorKind::BadValue, "is 2, not 0 or 1"},
        {"a member of primitive type Null", [] { return oneMember({0x00, 0x11}, {}); }, ErrorKind::BadValue,
         "not a value type"},
        {"a member of primitive type 4", [] { return oneMember({0x00, 0x04}, {0x00}); }, ErrorKind::BadValue,
         "not a value type"},
        {"an array of strings as primitives", [] { return Bytes().header().u8({0x0F}).i32(1).i32(0).u8({0x12}).end(); },
         ErrorKind::BadValue, "not a value type"},
        {"an unknown member type", [] { return oneMember({0x08}, {}); }, ErrorKind::BadValue, "unknown member type 8"},
        {"a decimal that is not a number", [] { return oneMember({0x00, 0x05}, {0x03, '1', 'e', '5'}); },
         ErrorKind::BadValue, "not a number"},
        {"several nulls as a member value", [] { return oneMember({0x07, 0x01}, {0x0D, 0x02}); },
         ErrorKind::UnsupportedRecordType, "ObjectNullMultiple256"},
        {"a typed primitive as a member value", [] { return oneMember({0x02}, {0x08, 0x08, 0x01, 0, 0, 0}); },
         ErrorKind::UnsupportedRecordType, "MemberPrimitiveTyped"},
        {"no message end",
         [] {
             // Everything up to the end marker is intact, which keeps this case apart from a
             // record that is cut in the middle.
             Bytes b = validStorage();
             b.v.pop_back();
             return b;
         },
         ErrorKind::MissingMessageEnd, "before its message end"},
        {"an empty stream", [] { return Bytes(); }, ErrorKind::Truncated, "empty stream"},
        {"a truncated record", [] { return Bytes().header().u8({0x0C, 0x02, 0x00}); }, ErrorKind::Truncated,
         "truncated library record"},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.bytes();
        Result<Stream> r = parse(bytes.v);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, c.kind) << r.error().toString();
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().toString();
        // An offset equal to the size is allowed, because a fault such as an early end lies just
        // behind the last byte.
        EXPECT_LE(r.error().offset, bytes.v.size());
        // The same bytes must not get through the typed interface either.
        EXPECT_FALSE(kStorageLayout.read(bytes.v).ok());
    }
}

TEST(NrbfReader, ErrorNamesTheByteWhereTheFaultIs) {
    Bytes b = validStorage();
    // Counted back from the end: 1 byte of message end, 2 elements, and 10 bytes of array header,
    // made of 1 for the record type, 4 for the id, 4 for the length and 1 for the element type.
    // The element type is therefore at offset 9 of the header.
    const size_t arrayAt = b.v.size() - 1 - 2 - 10;  // before the elements, the array record header
    b.v[arrayAt + 9] = 0x12;                          // element type String
    Result<Stream> r = parse(b.v);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().offset, arrayAt + 9);
    EXPECT_EQ(r.error().toString(),
              "byte " + std::to_string(arrayAt + 9) + ": array element type 18 (String) is not a value type");
}

// Valid streams that every adversarial test below starts from.
std::vector<std::pair<const char*, std::vector<uint8_t>>> validStreams() {
    // The platform streams are the trimmed ones, which end at their message end. With stale bytes
    // behind it, a prefix that lost only those would still be valid and the truncation test could
    // not demand an error for every length.
    return {{"one Int32", nrbf_test::kLevelLayout.write({5})},
            {"two Int32 and a Boolean array", kStorageLayout.write({2, 100, std::vector<bool>{true, true, false}})},
            {"platform primitives", fixture("framework_primitives.trimmed.dat")},
            {"platform primitive arrays", fixture("framework_primitive_arrays.trimmed.dat")}};
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    for (const auto& [name, bytes] : validStreams()) {
        SCOPED_TRACE(name);
        // The whole stream has to parse first, otherwise the failures below would prove nothing.
        ASSERT_TRUE(parse(bytes).ok());
        // Runs from the empty prefix to the stream without its last byte, which lacks only the
        // message end.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // The span covers n bytes, so a read beyond the cut leaves the span even though the
            // vector goes on.
            Result<Stream> r = parse(std::span(bytes.data(), n));
            EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
            if (!r.ok()) {
                // The error must point into the prefix or just behind it, and not at a place in
                // the longer original.
                EXPECT_LE(r.error().offset, n);
            }
        }
    }
}

// Every other value of each header byte and of each record-type byte: no record for the caller.
TEST(NrbfReader, EveryChangedHeaderOrRecordTypeByteIsAnError) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Reads through the layout, because a changed stream can still be well formed. With root
        // id 3 instead of 1, for example, the root is the Boolean array, which parses but is not
        // the expected record.
        std::function<bool(std::span<const uint8_t>)> reads;
    };
    const Case cases[] = {
        {"one Int32", nrbf_test::kLevelLayout.write({5}),
         [](std::span<const uint8_t> b) { return nrbf_test::kLevelLayout.read(b).ok(); }},
        {"two Int32 and a Boolean array", kStorageLayout.write({2, 100, std::vector<bool>{true, true, false}}),
         [](std::span<const uint8_t> b) { return kStorageLayout.read(b).ok(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Stream> s = parse(c.bytes);
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(c.reads(c.bytes));
        std::vector<size_t> positions;
        // 17 bytes: the record type and four 32-bit numbers, which are the root id, the header id
        // and the two parts of the version.
        for (size_t i = 0; i < 17; ++i) positions.push_back(i);  // the serialization header
        positions.push_back(17);                                 // the library record
        // The offset of a class record is that of its record-type byte. The written streams give
        // their root class the id 1.
        positions.push_back(s.value().findClass(1)->offset);
        // Only the storage record has an array; for the level record this lookup finds none and
        // the two positions are left out.
        if (const ArrayRecord* a = s.value().findArray(3)) {
            // A reference takes 5 bytes, its type and a 4-byte id. As the last member value it
            // ends exactly where the array record starts.
            positions.push_back(a->offset - 5);  // the member reference just before the array record
            positions.push_back(a->offset);
        }
        positions.push_back(c.bytes.size() - 1);  // the message end
        for (size_t at : positions) {
            // Counts in int because a uint8_t wraps from 255 to 0 and the loop would never end.
            for (int v = 0; v < 256; ++v) {
                if (v == c.bytes[at]) continue;
                // A fresh copy for each value, so that one byte at a time differs from the valid
                // stream.
                std::vector<uint8_t> changed = c.bytes;
                changed[at] = uint8_t(v);
                EXPECT_FALSE(c.reads(changed)) << "byte " << at << " set to " << v;
            }
        }
    }
}

// ---- the platform's own streams ------------------------------------------------------------------

template <class T>
T member(const ClassRecord& c, std::string_view name) {
    // Member descriptions and values are parallel lists, so the index found by name also selects
    // the value. If the value is of another type than T, std::get throws and the test fails.
    for (size_t i = 0; i < c.members.size(); ++i)
        if (c.members[i].name == name) return std::get<T>(std::get<Primitive>(c.values[i]));
    // Only records the failure without leaving the function, so a default value is returned and
    // the remaining checks still run.
    ADD_FAILURE() << "no member " << name;
    return T{};
}

// Array members hold just an object id. This finds the member by name, follows the id to the array
// record and copies its elements, whose type must be exactly T.
template <class T>
std::vector<T> arrayMember(const Stream& s, const ClassRecord& c, std::string_view name) {
    for (size_t i = 0; i < c.members.size(); ++i) {
        if (c.members[i].name != name) continue;
        const ArrayRecord* a = s.findArray(std::get<ObjectReference>(c.values[i]).id);
        return std::get<std::vector<T>>(a->elements);
    }
    ADD_FAILURE() << "no member " << name;
    return {};
}

TEST(NrbfReader, DecodesThePlatformStreamOfPrimitives) {
    const std::vector<uint8_t> bytes = fixture("framework_primitives.dat");
    Result<Stream> r = parse(bytes);
    ASSERT_TRUE(r.ok()) << r.error().toString();
    const Stream& s = r.value();
    EXPECT_EQ(s.size, 352u);  // the stale bytes after the message end are not read
    EXPECT_EQ(s.libraries.at(2), "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The class is looked up through the root id of the header, not by its position in the stream.
    const ClassRecord& c = *s.findClass(s.rootId);
    EXPECT_EQ(c.name, "TestData.Primitives");
    ASSERT_EQ(c.members.size(), 14u);
    EXPECT_EQ(member<bool>(c, "bool_v"), true);
    EXPECT_EQ(member<uint8_t>(c, "byte_v"), 75);
    EXPECT_EQ(member<int8_t>(c, "sbyte_v"), -39);
    EXPECT_EQ(member<int16_t>(c, "short_v"), -30754);
    EXPECT_EQ(member<uint16_t>(c, "ushort_v"), 61937);
    EXPECT_EQ(member<int32_t>(c, "int_v"), -2019964829);
    EXPECT_EQ(member<uint32_t>(c, "uint_v"), 4082738291u);
    EXPECT_EQ(member<int64_t>(c, "long_v"), -9122372936854775843);
    EXPECT_EQ(member<uint64_t>(c, "ulong_v"), 17446744973709521615u);
    // Exact comparison is right here: the stream stores the bits of the float, and the literal
    // rounds to the same ones.
    EXPECT_EQ(member<float>(c, "float_v"), 745.01f);
    EXPECT_EQ(member<double>(c, "double_v"), 829.0192);
    // Decimals are stored as text and kept as text, so none of the 25 digits is lost to rounding.
    EXPECT_EQ(member<Decimal>(c, "decimal_v").text, "4310865659943.575646355933126");
    // The two top bits hold the kind. Kind 2 sets the highest bit, which makes the signed value
    // negative, so it is cast to unsigned before the shift: a signed shift would give -2 instead
    // of 2.
    EXPECT_EQ(uint64_t(member<DateTime>(c, "datetime_v").bits) >> 62, 2u);  // kind: local time
    // Ticks are 100 ns each, so this is about 32.4 seconds.
    EXPECT_EQ(member<TimeSpan>(c, "timespan_v").ticks, 324161010);
}

TEST(NrbfReader, DecodesThePlatformStreamOfPrimitiveArrays) {
    const std::vector<uint8_t> bytes = fixture("framework_primitive_arrays.dat");
    Result<Stream> r = parse(bytes);
    ASSERT_TRUE(r.ok()) << r.error().toString();
    const Stream& s = r.value();
    EXPECT_EQ(s.size, 889u);
    const ClassRecord& c = *s.findClass(s.rootId);
    EXPECT_EQ(c.name, "TestData.PrimitiveArrays");
    ASSERT_EQ(c.members.size(), 14u);
    for (size_t i = 0; i < c.members.size(); ++i)
        EXPECT_EQ(c.values[i], MemberValue(ObjectReference{int32_t(3 + i)})) << c.members[i].name;
    EXPECT_EQ(c.members[0].type, BinaryType::PrimitiveArray);
    EXPECT_EQ(c.members[0].primitiveType, PrimitiveType::Boolean);
    // The platform describes Boolean[] as a primitive array but Decimal[] as a system class named
    // by text. The elements still arrive in an array record of primitives, so arrayMember() reads
    // both kinds.
    EXPECT_EQ(c.members[11].type, BinaryType::SystemClass);
    EXPECT_EQ(c.members[11].className, "System.Decimal[]");

    EXPECT_EQ(arrayMember<bool>(s, c, "bools"), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(arrayMember<uint8_t>(s, c, "bytes"), (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<int8_t>(s, c, "sbytes"), (std::vector<int8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<int16_t>(s, c, "shorts"), (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<uint16_t>(s, c, "ushorts"), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<int32_t>(s, c, "ints"), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<uint32_t>(s, c, "uints"), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<int64_t>(s, c, "longs"), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(arrayMember<uint64_t>(s, c, "ulongs"), (std::vector<uint64_t>{0, 1, 2, 3, 4}));
    const std::vector<float> floats = arrayMember<float>(s, c, "floats");
    const std::vector<double> doubles = arrayMember<double>(s, c, "doubles");
    const std::vector<Decimal> decimals = arrayMember<Decimal>(s, c, "decimals");
    const std::vector<DateTime> dates = arrayMember<DateTime>(s, c, "datetimes");
    const std::vector<TimeSpan> spans = arrayMember<TimeSpan>(s, c, "timespans");
    // The loop below indexes all five lists, so a wrong length has to stop the test here.
    ASSERT_EQ(floats.size(), 5u);
    ASSERT_EQ(doubles.size(), 5u);
    ASSERT_EQ(decimals.size(), 5u);
    ASSERT_EQ(dates.size(), 5u);
    ASSERT_EQ(spans.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The expected values are computed, so small rounding differences are allowed. The doubles
        // fall by 1 for each element, from 8.29 to 4.29.
        EXPECT_FLOAT_EQ(floats[i], 10.827f + float(i));
        EXPECT_DOUBLE_EQ(doubles[i], 8.29 - i);
        // For i = 2 the text is "102.10101010101".
        EXPECT_EQ(decimals[i].text, std::to_string(100 + i) + ".10101010101");
        EXPECT_EQ(uint64_t(dates[i].bits) >> 62, 2u);
        EXPECT_EQ(spans[i].ticks, 10 * i);
    }
    // Both dates carry the same kind bits, which cancel out in the subtraction and leave 10 ticks,
    // one microsecond.
    EXPECT_EQ(dates[1].bits - dates[0].bits, 10);

    // The decimal, date and time-span arrays are system-class members, which records of primitive
    // members do not hold.
    Result<RecordValue> record = rootRecord(s);
    // The stream parsed without an error, so this refusal comes from the step that turns its root
    // into a record, and the message names the member that does not fit.
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error().kind, ErrorKind::WrongRecord);
    EXPECT_NE(record.error().message.find("'decimals'"), std::string::npos);
}

TEST(NrbfReader, TrimmedAndUntrimmedPlatformStreamsReadAlike) {
    for (const char* name : {"framework_primitives", "framework_primitive_arrays"}) {
        SCOPED_TRACE(name);
        Result<Stream> full = parse(fixture(std::string(name) + ".dat"));
        const std::vector<uint8_t> trimmedBytes = fixture(std::string(name) + ".trimmed.dat");
        Result<Stream> trimmed = parse(trimmedBytes);
        ASSERT_TRUE(full.ok() && trimmed.ok());
        // The size found in the untrimmed stream must be the length of the trimmed file: both mark
        // the same message end.
        EXPECT_EQ(full.value().size, trimmedBytes.size());
        // For the stream of arrays these values are object references, so here the ids are
        // compared and not the elements.
        EXPECT_EQ(full.value().findClass(1)->values, trimmed.value().findClass(1)->values);
    }
}

TEST(NrbfReader, RejectsPlatformStreamsWithRecordsItDoesNotSupport) {
    struct Case {
        const char* file;
        const char* record;
        // Where the unsupported record starts, counted from the beginning of the stream. 17 is the
        // first byte after the header, and 0 means that the position is not checked for this file.
        size_t offset;
    };
    const Case cases[] = {
        {"framework_empty_string.dat", "BinaryObjectString", 0x8B},
        {"framework_empty_string.trimmed.dat", "BinaryObjectString", 0x8B},
        {"framework_string_array.dat", "ArraySingleString", 17},
        {"framework_binary_arrays.dat", "BinaryArray", 0},
        {"framework_game_data.dat", "SystemClassWithMembersAndTypes", 0},
        {"runtime_boxed_int32_max.bin", "SystemClassWithMembersAndTypes", 17},
        {"runtime_boxed_int32_min.bin", "SystemClassWithMembersAndTypes", 17},
        {"runtime_boxed_bool_true.bin", "SystemClassWithMembersAndTypes", 17},
        {"runtime_boxed_bool_false.bin", "SystemClassWithMembersAndTypes", 17},
        {"runtime_string_c.bin", "BinaryObjectString", 17},
        {"runtime_string_nihao.bin", "BinaryObjectString", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = fixture(c.file);
        Result<Stream> r = parse(bytes);
        ASSERT_FALSE(r.ok());
        // The files are genuine output of the platform, so the error has to say that the record is
        // not supported, rather than call the stream malformed.
        EXPECT_EQ(r.error().kind, ErrorKind::UnsupportedRecordType) << r.error().toString();
        EXPECT_NE(r.error().message.find(c.record), std::string::npos) << r.error().toString();
        if (c.offset) {
            EXPECT_EQ(r.error().offset, c.offset);
        }
        // Both layouts are tried, so that no boxed number or flag passes for a record with a
        // single value.
        EXPECT_FALSE(kStorageLayout.read(bytes).ok());
        EXPECT_FALSE(nrbf_test::kLevelLayout.read(bytes).ok());
    }
}

}  // namespace
