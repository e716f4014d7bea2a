// The level progress file: its exact bytes, round trips, safe replacement, and every kind of bad file
// reading as no record.

#include "game/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include "engine/io/safe_file.h"
#include "game/Loading.h"
#include "game/PlayerData_Storage.h"
#include "tests/game/game_test_support.h"

using namespace engine;
using game_test::Bytes;

namespace {

// The stream of a PLAYERDATA record, record by record.
std::vector<uint8_t> levelStream(int32_t level, std::string_view className = "PLAYERDATA") {
    Bytes b;
    // Serialization header: record type 0, root id 1, header id -1, major version 1, minor version 0.
    b.u8({0x00}).i32(1).i32(-1).i32(1).i32(0);
    // Library: record type 12, library id 2, the script library's name.
    b.u8({0x0C}).i32(2).str("GameScripts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Class with members and types: record type 5, object id 1, class name, one member "Level" of
    // member type Primitive (0) and primitive type Int32 (8), library id 2.
    b.u8({0x05}).i32(1).str(className).i32(1).str("Level").u8({0x00}).u8({0x08}).i32(2);
    // The member value, then the message end (record type 11).
    b.i32(level).u8({0x0B});
    return b.v;
}

class SaveLoadSystemTest : public game_test::GameTest {
protected:
    Loading& panelWithLevel(int32_t level) {
        Loading& l = inactive("Loading").addComponent<Loading>();
        l.currentLevel = level;
        return l;
    }
};

TEST_F(SaveLoadSystemTest, SaveWritesExactlyTheLevelRecordStream) {
    EXPECT_TRUE(SaveLoadSystem::Save(panelWithLevel(3)));
    EXPECT_EQ(game_test::readBytes(levelFile()), levelStream(3));
    EXPECT_EQ(SaveLoadSystem::Path(), (dataDir / "Save Game").string());
}

TEST_F(SaveLoadSystemTest, RoundTripsEveryLevelAndKeepsOnlyTheLastSave) {
    for (int32_t level : {0, 1, 5, -7, 2147483647}) {
        ASSERT_TRUE(SaveLoadSystem::Save(panelWithLevel(level)));
        const std::optional<PLAYERDATA> back = SaveLoadSystem::Load();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Level, level);
        EXPECT_EQ(game_test::readBytes(levelFile()), levelStream(level));
    }
}

// The hook runs after the new stream is complete on disk and before it takes the file's place.
std::filesystem::path gHookedPath;
std::vector<uint8_t> gBytesAtRename;
void recordBeforeRename(const std::filesystem::path&) { gBytesAtRename = game_test::readBytes(gHookedPath); }

TEST_F(SaveLoadSystemTest, SaveKeepsTheOldFileWholeUntilTheNewOneReplacesIt) {
    ASSERT_TRUE(SaveLoadSystem::Save(panelWithLevel(3)));
    gHookedPath = levelFile();
    SafeFile::detail::setBeforeRenameHook(&recordBeforeRename);
    const bool saved = SaveLoadSystem::Save(panelWithLevel(4));
    SafeFile::detail::setBeforeRenameHook(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(gBytesAtRename, levelStream(3));
    EXPECT_EQ(game_test::readBytes(levelFile()), levelStream(4));
}

TEST_F(SaveLoadSystemTest, FailedSaveLogsAnErrorAndTheWakingPanelStillHides) {
    std::filesystem::create_directories(levelFile());  // a folder where the file should be: not replaceable
    Loading& panel = panelWithLevel(3);
    panel.gameObject().setActive(true);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_TRUE(log.contains("Could not save the level reached"));
    EXPECT_TRUE(std::filesystem::is_directory(levelFile()));
}

TEST_F(SaveLoadSystemTest, MissingFileIsNoRecordWithAWarning) {
    EXPECT_FALSE(SaveLoadSystem::Load());
    EXPECT_TRUE(log.contains("No saved level"));
}

std::vector<std::vector<uint8_t>> badLevelFiles() {
    const std::vector<uint8_t> good = levelStream(3);
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});  // empty
    for (size_t n = 1; n < good.size(); ++n) bad.emplace_back(good.begin(), good.begin() + long(n));  // truncated
    std::vector<uint8_t> corrupt = good;
    corrupt[0] = 0x01;  // not a serialization header
    bad.push_back(corrupt);
    corrupt = good;
    corrupt[9] = 0x02;  // major version 2
    bad.push_back(corrupt);
    bad.push_back({'h', 'e', 'l', 'l', 'o', '\n'});
    bad.push_back(levelStream(3, "PLAYERDATB"));  // another record of the same shape
    bad.push_back(kPlayerData_StorageLayout.write({0, 50, std::vector<bool>{true, true, false, false}}));
    return bad;
}

TEST_F(SaveLoadSystemTest, EmptyTruncatedCorruptAndForeignFilesAreNoRecordWithAWarning) {
    for (const std::vector<uint8_t>& bytes : badLevelFiles()) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        game_test::writeBytes(levelFile(), bytes);
        log.clear();
        EXPECT_FALSE(SaveLoadSystem::Load());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("does not hold a level record"));
    }
}

TEST_F(SaveLoadSystemTest, UnreadableFileIsNoRecordWithAWarning) {
    std::filesystem::create_directories(levelFile());
    EXPECT_FALSE(SaveLoadSystem::Load());
    EXPECT_TRUE(log.contains("does not hold a level record"));
}

}  // namespace
