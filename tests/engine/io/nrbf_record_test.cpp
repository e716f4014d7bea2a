// The writer's streams, byte for byte.

#include "engine/io/nrbf_record.h"

#include <gtest/gtest.h>

#include "nrbf_test_support.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;
using nrbf_test::fixture;

// The library record every writer stream carries, spelled out.
Bytes& ourLibrary(Bytes& b) {
    // BinaryLibrary: record type 12, library id 2, name of 66 bytes.
    return b.u8({0x0C}).i32(2).u8({66}).text("GameScripts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
}

TEST(NrbfWriter, OneInt32RecordMatchesTheFormatRecordByRecord) {
    Bytes b;
    // SerializationHeaderRecord: type 0, root id 1, header id -1, major version 1, minor version 0.
    b.u8({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    ourLibrary(b);
    // ClassWithMembersAndTypes: type 5, object id 1, class name, member count 1.
    b.u8({0x05, 0x01, 0x00, 0x00, 0x00}).u8({10}).text("PLAYERDATA").u8({0x01, 0x00, 0x00, 0x00});
    //   member name "Level"; member type Primitive; additional information Int32; library id 2.
    b.u8({5}).text("Level").u8({0x00}).u8({0x08}).u8({0x02, 0x00, 0x00, 0x00});
    // The member value: Level = 3, untagged Int32.
    b.u8({0x03, 0x00, 0x00, 0x00});
    // MessageEnd.
    b.u8({0x0B});

    EXPECT_EQ(writeRecord({"PLAYERDATA", {{"Level", Primitive(int32_t(3))}}}), b.v);
    EXPECT_EQ(nrbf_test::kLevelLayout.write({3}), b.v);
}

// Everything up to the member values of a two-Int32-plus-Boolean-array record.
Bytes storagePrefix() {
    Bytes b;
    // SerializationHeaderRecord: type 0, root id 1, header id -1, version 1.0.
    b.u8({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    ourLibrary(b);
    // ClassWithMembersAndTypes: type 5, object id 1, class name, member count 3.
    b.u8({0x05, 0x01, 0x00, 0x00, 0x00}).u8({18}).text("PlayerData_Storage").u8({0x03, 0x00, 0x00, 0x00});
    //   member names.
    b.u8({10}).text("currentCar").u8({5}).text("money").u8({12}).text("carsUnlocked");
    //   member types: Primitive, Primitive, PrimitiveArray.
    b.u8({0x00, 0x00, 0x07});
    //   additional information: Int32, Int32, Boolean.
    b.u8({0x08, 0x08, 0x01});
    //   library id 2.
    b.u8({0x02, 0x00, 0x00, 0x00});
    // Member values: currentCar = 1, money = 250.
    b.u8({0x01, 0x00, 0x00, 0x00}).u8({0xFA, 0x00, 0x00, 0x00});
    return b;
}

TEST(NrbfWriter, TwoInt32AndBooleanArrayRecordMatchesTheFormatRecordByRecord) {
    Bytes b = storagePrefix();
    // carsUnlocked: MemberReference, type 9, to object id 3.
    b.u8({0x09, 0x03, 0x00, 0x00, 0x00});
    // ArraySinglePrimitive: type 15, object id 3, length 4, primitive type Boolean, one byte per element.
    b.u8({0x0F, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01}).u8({0x01, 0x01, 0x00, 0x01});
    // MessageEnd.
    b.u8({0x0B});

    EXPECT_EQ(nrbf_test::kStorageLayout.write({1, 250, std::vector<bool>{true, true, false, true}}), b.v);
}

TEST(NrbfWriter, AbsentArrayIsObjectNullAndEmptyArrayHasLengthZero) {
    Bytes absent = storagePrefix();
    // carsUnlocked: ObjectNull, type 10; no array record follows. MessageEnd.
    absent.u8({0x0A}).u8({0x0B});
    EXPECT_EQ(nrbf_test::kStorageLayout.write({1, 250, std::nullopt}), absent.v);

    Bytes empty = storagePrefix();
    // MemberReference to 3; ArraySinglePrimitive id 3, length 0, Boolean, no elements; MessageEnd.
    empty.u8({0x09, 0x03, 0x00, 0x00, 0x00}).u8({0x0F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}).u8({0x0B});
    EXPECT_EQ(nrbf_test::kStorageLayout.write({1, 250, std::vector<bool>{}}), empty.v);
}

TEST(NrbfWriter, ArraysTakeIdsFromThreeInMemberOrderSkippingAbsentOnes) {
    RecordValue r{"Arrays",
                  {{"a", ArrayValue{std::vector<int32_t>{7}, false}},
                   {"gone", ArrayValue{std::vector<float>{}, true}},
                   {"b", ArrayValue{std::vector<uint8_t>{9}, false}}}};
    Result<Stream> s = parse(writeRecord(r));
    ASSERT_TRUE(s.ok()) << s.error().toString();
    const ClassRecord& root = *s.value().findClass(1);
    EXPECT_EQ(root.values[0], MemberValue(ObjectReference{3}));
    EXPECT_EQ(root.values[1], MemberValue(NullObject{}));
    EXPECT_EQ(root.values[2], MemberValue(ObjectReference{4}));
    const ArrayRecord* first = s.value().findArray(3);
    const ArrayRecord* second = s.value().findArray(4);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->offset, second->offset);
    EXPECT_EQ(readRecord(writeRecord(r)).value(), r);
}

// The platform's own stream of a class of every primitive type, re-written from what we read of it, is
// the same byte for byte but for the library name.
TEST(NrbfWriter, RewritesThePlatformStreamOfEveryPrimitiveType) {
    const std::vector<uint8_t> platform = fixture("framework_primitives.trimmed.dat");
    Result<RecordValue> record = readRecord(platform);
    ASSERT_TRUE(record.ok()) << record.error().toString();

    // The platform's library record: type 12, id 2, then a 62-byte name, from byte 17.
    ASSERT_EQ(platform[17], 0x0C);
    ASSERT_EQ(platform[22], 62);
    Bytes expected;
    expected.v.assign(platform.begin(), platform.begin() + 17);
    ourLibrary(expected);
    expected.v.insert(expected.v.end(), platform.begin() + 17 + 1 + 4 + 1 + 62, platform.end());

    EXPECT_EQ(writeRecord(record.value()), expected.v);
}

}  // namespace
