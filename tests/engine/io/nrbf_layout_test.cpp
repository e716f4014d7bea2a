// Typed records: declared once, written and read through the declaration, with the root checked.

#include "engine/io/nrbf_layout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include "nrbf_test_support.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::fixture;
using nrbf_test::kLevelLayout;
using nrbf_test::kStorageLayout;
using nrbf_test::LevelRecord;
using nrbf_test::StorageRecord;

// Drives record layouts, which bind a record name and an ordered list of named fields to a C++
// struct, through memory and through files. Writing turns a struct into a byte stream. Reading
// parses such a stream and then compares the root's class name, member count, order and types with
// the declaration before it fills a struct. The results carry either a value or an error kind, and
// the tests separate a missing file, a failed read, an overlong file and a well-formed stream of
// the wrong shape. The file tests share a temporary folder that exists only for the length of one
// test.
TEST(NrbfLayout, RecordsReadBackAsWritten) {
    // The extremes of Int32 and the three states of the array: filled, absent and empty. Absent
    // and empty must stay distinct after reading. The lowest value is written as a subtraction
    // because 2147483648 does not fit an int.
    const StorageRecord records[] = {
        {0, 0, std::vector<bool>{true, true, false, false}},
        {3, -2147483647 - 1, std::nullopt},
        {2147483647, 50, std::vector<bool>{}},
    };
    for (const StorageRecord& r : records) {
        Result<StorageRecord> back = kStorageLayout.read(kStorageLayout.write(r));
        ASSERT_TRUE(back.ok()) << back.error().toString();
        EXPECT_EQ(back.value(), r);
    }
    EXPECT_EQ(kLevelLayout.read(kLevelLayout.write({7})).value().Level, 7);
}

// One member for each primitive type the layouts support, then optional arrays of three element
// types whose items are not plain integers.
struct EveryKind {
    bool b = false;
    uint8_t u8 = 0;
    char32_t ch = 0;
    Decimal dec;
    double d = 0;
    int16_t i16 = 0;
    int64_t i64 = 0;
    int8_t i8 = 0;
    float f = 0;
    TimeSpan span;
    DateTime date;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    std::optional<std::vector<char32_t>> chars;
    std::optional<std::vector<Decimal>> decimals;
    std::optional<std::vector<double>> doubles;
};

TEST(NrbfLayout, EveryPrimitiveTypeReadsBackAsWritten) {
    // Fields are written in the order listed here, and a reader expects the same order. Being
    // constexpr, the declaration is checked when the test is compiled.
    constexpr RecordLayout layout{"EveryKind",
                                  field("b", &EveryKind::b),
                                  field("u8", &EveryKind::u8),
                                  field("ch", &EveryKind::ch),
                                  field("dec", &EveryKind::dec),
                                  field("d", &EveryKind::d),
                                  field("i16", &EveryKind::i16),
                                  field("i64", &EveryKind::i64),
                                  field("i8", &EveryKind::i8),
                                  field("f", &EveryKind::f),
                                  field("span", &EveryKind::span),
                                  field("date", &EveryKind::date),
                                  field("u16", &EveryKind::u16),
                                  field("u32", &EveryKind::u32),
                                  field("u64", &EveryKind::u64),
                                  field("chars", &EveryKind::chars),
                                  field("decimals", &EveryKind::decimals),
                                  field("doubles", &EveryKind::doubles)};
    // Filled by position, so the values must follow the member order of the struct. Many of them
    // need the full width or sign of their type: 4000000000 exceeds Int32, 18000000000000000000
    // exceeds Int64, and the characters take one to four bytes in UTF-8. The absent doubles cover
    // a null array.
    EveryKind v{true,   200,      U'\u4F60', {"-12.5"}, -0.25, -300, -5000000000, -7, 1.5f, {-9}, {1LL << 62},
                65000,  4000000000u, 18000000000000000000u, std::vector<char32_t>{U'a', U'\u00E9', U'\U0001F600'},
                std::vector<Decimal>{{"0"}, {"3.25"}}, std::nullopt};
    Result<EveryKind> back = layout.read(layout.write(v));
    ASSERT_TRUE(back.ok()) << back.error().toString();
    const EveryKind& r = back.value();
    // EveryKind has no comparison of its own, so both sides are turned into generic record values
    // and compared as those.
    EXPECT_EQ(layout.toValue(r), layout.toValue(v));
}

TEST(NrbfLayout, RootOfAnotherShapeIsNoRecord) {
    struct Case {
        const char* name;
        // Built as a generic value and written without a layout, which makes it possible to
        // produce shapes that kStorageLayout itself could not write.
        RecordValue written;
        const char* message;
    };
    auto array = [](std::vector<bool> v) { return ArrayValue{std::move(v), false}; };
    const Case cases[] = {
        {"another class name",
         {"SaveData", {{"currentCar", int32_t(1)}, {"money", int32_t(2)}, {"carsUnlocked", array({true})}}},
         "'SaveData' record, not a 'PlayerData_Storage' record"},
        {"a member fewer", {"PlayerData_Storage", {{"currentCar", int32_t(1)}, {"money", int32_t(2)}}},
         "has 2 members, expected 3"},
        {"members in another order",
         {"PlayerData_Storage", {{"money", int32_t(2)}, {"currentCar", int32_t(1)}, {"carsUnlocked", array({true})}}},
         "member 1 of the 'PlayerData_Storage' record is 'money' (Int32), expected 'currentCar' (Int32)"},
        {"a member of another primitive type",
         {"PlayerData_Storage", {{"currentCar", int32_t(1)}, {"money", int64_t(2)}, {"carsUnlocked", array({true})}}},
         "is 'money' (Int64), expected 'money' (Int32)"},
        {"a primitive in place of the array",
         {"PlayerData_Storage", {{"currentCar", int32_t(1)}, {"money", int32_t(2)}, {"carsUnlocked", true}}},
         "is 'carsUnlocked' (Boolean), expected 'carsUnlocked' (Boolean[])"},
        {"an array of another element type",
         {"PlayerData_Storage",
          {{"currentCar", int32_t(1)}, {"money", int32_t(2)}, {"carsUnlocked", ArrayValue{std::vector<uint8_t>{1}}}}},
         "is 'carsUnlocked' (Byte[]), expected 'carsUnlocked' (Boolean[])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<StorageRecord> r = kStorageLayout.read(writeRecord(c.written));
        ASSERT_FALSE(r.ok());
        // The streams are well formed, so the fault must be reported as a wrong record and not as
        // a parse error.
        EXPECT_EQ(r.error().kind, ErrorKind::WrongRecord);
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << r.error().message;
    }

    // An array at the root.
    nrbf_test::Bytes b;
    // The header names object 3 as the root, and the record with that id is an Int32 array of
    // length 1 holding 9. The library is declared but not used.
    b.header(3).library(2, "L").u8({0x0F}).i32(3).i32(1).u8({0x08}).i32(9).end();
    Result<StorageRecord> r = kStorageLayout.read(b.v);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrorKind::WrongRecord);

    // A platform stream of another class.
    Result<LevelRecord> other = kLevelLayout.read(fixture("framework_primitives.dat"));
    ASSERT_FALSE(other.ok());
    EXPECT_NE(other.error().message.find("'TestData.Primitives' record"), std::string::npos);
}

class NrbfLayoutFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("nrbf_layout_test_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    // Runs after a failed assertion as well, so no files are left behind.
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(NrbfLayoutFile, WrittenFileReadsBackAndMissingFileIsNoFile) {
    const std::filesystem::path path = folder / "save.dat";
    // The folder exists but the file does not yet, so this is the plain first-start case, which
    // callers can tell from a damaged file.
    Result<StorageRecord> missing = kStorageLayout.readFile(path);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NoFile);

    const StorageRecord r{1, 50, std::vector<bool>{true, true, false, false}};
    ASSERT_TRUE(kStorageLayout.writeFile(path, r).ok());
    Result<StorageRecord> back = kStorageLayout.readFile(path);
    ASSERT_TRUE(back.ok()) << back.error().toString();
    EXPECT_EQ(back.value(), r);

    // A file of the other record is no record of this one.
    ASSERT_TRUE(kLevelLayout.writeFile(path, {4}).ok());
    Result<StorageRecord> wrong = kStorageLayout.readFile(path);
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().kind, ErrorKind::WrongRecord);
}

TEST_F(NrbfLayoutFile, AFileThatCannotBeOpenedIsAnIoErrorAndAnOverlongOneIsMalformed) {
    const std::filesystem::path path = folder / "save.dat";
    ASSERT_TRUE(kStorageLayout.writeFile(path, StorageRecord{1, 50, std::vector<bool>{true}}).ok());
    // Makes the read fail with EIO although the file is there and valid.
    engine::SafeFile::detail::setReadFaultHook([](const std::filesystem::path&) { return EIO; });
    Result<StorageRecord> unopened = kStorageLayout.readFile(path);
    // The hook is global, so it is removed before the first assertion: a failing ASSERT returns at
    // once and would leave it set for later tests.
    engine::SafeFile::detail::setReadFaultHook(nullptr);
    ASSERT_FALSE(unopened.ok());
    EXPECT_EQ(unopened.error().kind, ErrorKind::Io);
    EXPECT_NE(unopened.error().message.find("Input/output error"), std::string::npos) << unopened.error().message;

    // Growing the valid file pads it to one byte over the limit. The reader ignores bytes after
    // the message end, so without the length check this file would still read as a good record.
    std::filesystem::resize_file(path, engine::nrbf::kMaxRecordFileBytes + 1);
    Result<StorageRecord> overlong = kStorageLayout.readFile(path);
    ASSERT_FALSE(overlong.ok());
    EXPECT_EQ(overlong.error().kind, ErrorKind::BadLength);
}

}  // namespace
