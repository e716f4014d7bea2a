// The save manager and the money and cars file: exact bytes, round trips, safe replacement, the checks
// on values read back, bad files kept aside, and the single persistent instance.

#include "game/SaveManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/io/safe_file.h"
#include "game/MoneyAdd.h"
#include "game/PLAYERDATA.h"
#include "game/PlayerData_Storage.h"
#include "tests/game/game_test_support.h"

using namespace engine;
using game_test::Bytes;

namespace {

// The stream of a PlayerData_Storage record, record by record.
std::vector<uint8_t> storageStream(int32_t car, int32_t money, const std::vector<bool>* cars) {
    // The expected bytes are spelled out here without the layout's own writer, so a mistake shared
    // by writing and reading a record still shows up when a test compares a file with this stream.
    Bytes b;
    // Serialization header: record type 0, root id 1, header id -1, major version 1, minor version 0.
    b.u8({0x00}).i32(1).i32(-1).i32(1).i32(0);
    // Library: record type 12, library id 2, the script library's name (the same as the level file's).
    b.u8({0x0C}).i32(2).str("GameScripts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Class with members and types: record type 5, object id 1, the class name, three members.
    b.u8({0x05}).i32(1).str("PlayerData_Storage").i32(3).str("currentCar").str("money").str("carsUnlocked");
    // Member types Primitive, Primitive, PrimitiveArray; primitive types Int32, Int32, Boolean; library 2.
    b.u8({0x00, 0x00, 0x07}).u8({0x08, 0x08, 0x01}).i32(2);
    // Primitive members carry no record tag of their own: the two integers follow in the order in
    // which the member names were declared, the car first and then the money.
    b.i32(car).i32(money);
    // A null pointer is not the same as an empty vector. Null puts an object-null record in the
    // array's place, while an empty vector goes on to a reference and an array of length 0.
    if (!cars) return b.u8({0x0A}).u8({0x0B}).v;  // object-null, message end
    // Member reference (type 9) to object 3, then the single-dimension primitive array (type 15): object
    // id 3, length, primitive type Boolean, one byte per element.
    b.u8({0x09}).i32(3).u8({0x0F}).i32(3).i32(int32_t(cars->size())).u8({0x01});
    // The vector packs its elements as bits, so each is widened to a whole byte: the defaults
    // {true, true, false, false} become 01 01 00 00.
    for (bool c : *cars) b.u8({uint8_t(c ? 1 : 0)});
    // The message end is a single byte, which puts the last car at size() - 2. The corrupt Boolean
    // in badMoneyFiles depends on that position.
    return b.u8({0x0B}).v;
}

// Tests act out several runs of the game in one process: forget() ends a run, wake() starts the
// next one, and the file under moneyFile() is what passes between them.
class SaveManagerTest : public game_test::GameTest {
protected:
    // A new save manager, awake: it has read the file.
    SaveManager& wake() {
        // A manager created while another is alive is a duplicate and removes itself, so a test
        // that wakes a second one has to call forget() first.
        GameObject& o = GameObject::create("Save Manager");
        return o.addComponent<SaveManager>();
    }
    // Removes the live save manager, so that the next one becomes the instance.
    void forget() {
        // The removal is immediate because the next wake() often follows in the same frame, when
        // an object merely marked for destruction would still be the instance. Without an instance
        // this does nothing.
        if (Ref<SaveManager> s = SaveManager::instance()) destroyImmediate(&s->gameObject());
    }
    // The preprocessor splits macro arguments at commas inside bare braces. Passing the list
    // through this call keeps it within parentheses, so it can stand inside EXPECT_EQ.
    static std::vector<bool> cars(std::initializer_list<bool> c) { return c; }
};

TEST_F(SaveManagerTest, FirstRunStartsFromTheDefaultsAndWritesNothingUntilAGrant) {
    SaveManager& s = wake();
    EXPECT_EQ(SaveManager::instance().get(), &s);
    EXPECT_EQ(s.currentCar, 0);
    EXPECT_EQ(s.money, 0);
    EXPECT_EQ(s.carsUnlocked, cars({true, true, false, false}));
    EXPECT_TRUE(log.contains("No money and cars file"));
    // Some frames pass so that a write from a later callback, not just from waking, would also be
    // noticed.
    frames(3);
    EXPECT_FALSE(std::filesystem::exists(moneyFile()));

    // The granting component sits on its own object and is handed no manager, so it has to find
    // the live one by itself. The grant both adds the 50 and writes the file.
    GameObject::create("Grants").addComponent<MoneyAdd>().buy50();
    const std::vector<bool> defaults = cars({true, true, false, false});
    EXPECT_EQ(game_test::readBytes(moneyFile()), storageStream(0, 50, &defaults));
    EXPECT_EQ(SaveManager::Path(), (dataDir / "save.dat").string());
}

TEST_F(SaveManagerTest, ValuesRoundTripThroughTheFile) {
    SaveManager& s = wake();
    s.currentCar = 3;
    s.money = 1234567;
    // Five cars are one more than the defaults have, so the list must take its length from the
    // file. Car 3 is still among the game's four.
    s.carsUnlocked = cars({true, false, true, true, false});
    ASSERT_TRUE(s.Save());
    // The list is copied because forget() destroys the manager, and with it the vector that s
    // refers to.
    const std::vector<bool> expected = s.carsUnlocked;
    EXPECT_EQ(game_test::readBytes(moneyFile()), storageStream(3, 1234567, &expected));
    forget();
    SaveManager& back = wake();
    EXPECT_EQ(back.currentCar, 3);
    EXPECT_EQ(back.money, 1234567);
    EXPECT_EQ(back.carsUnlocked, expected);
}

TEST_F(SaveManagerTest, ValuesReadFromTheFileAreChecked) {
    // The members starting with "file" are what is written to disk; car, money and cars are what
    // the manager must hold after reading it.
    struct Case {
        int32_t fileCar, fileMoney;
        // False writes a null array, which is a different record from an empty list, though both
        // must lead to the default cars.
        bool fileHasCars;
        std::vector<bool> fileCars;
        int32_t car, money;
        std::vector<bool> cars;
        bool warned;
    };
    // A choice outside 0 to 3 becomes 0 and negative money becomes 0. A list shorter than four is
    // filled up with the defaults at the missing positions: {true} becomes {true, true, false,
    // false}, while {false, false} gains two more false. A locked car may stay chosen, as car 3
    // does in the last case.
    const std::vector<Case> cases = {
        {2, 10, true, cars({true, true, true, false}), 2, 10, cars({true, true, true, false}), false},
        {3, 10, true, cars({true, true, true, false, true}), 3, 10, cars({true, true, true, false, true}), false},
        // More cars listed than the game has: the choice must be one of the game's.
        {5, 10, true, cars({true, true, true, true, true, true}), 0, 10, cars({true, true, true, true, true, true}),
         true},
        {7, 10, true, cars({true, true, true, false}), 0, 10, cars({true, true, true, false}), true},
        {-1, 10, true, cars({true, true, true, false}), 0, 10, cars({true, true, true, false}), true},
        {1, -5, true, cars({true, true, false, false}), 1, 0, cars({true, true, false, false}), true},
        {1, 10, false, {}, 1, 10, cars({true, true, false, false}), true},
        {1, 10, true, cars({}), 1, 10, cars({true, true, false, false}), true},
        {0, 10, true, cars({false, false}), 0, 10, cars({false, false, false, false}), true},
        {3, 10, true, cars({true}), 3, 10, cars({true, true, false, false}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "currentCar " << c.fileCar << ", money " << c.fileMoney);
        forget();
        PlayerData_Storage file{c.fileCar, c.fileMoney, std::nullopt};
        if (c.fileHasCars) file.carsUnlocked = c.fileCars;
        // Writing through the layout goes round the manager, so values that it would correct can
        // reach the file unchanged.
        ASSERT_TRUE(kPlayerData_StorageLayout.writeFile(moneyFile(), file).ok());
        // Cleared just before waking, so that the warnings counted below come from this case's
        // reading alone.
        log.clear();
        SaveManager& s = wake();
        EXPECT_EQ(s.currentCar, c.car);
        EXPECT_EQ(s.money, c.money);
        EXPECT_EQ(s.carsUnlocked, c.cars);
        EXPECT_EQ(log.count(LogLevel::Warning) > 0, c.warned);
    }
}

std::vector<std::vector<uint8_t>> badMoneyFiles() {
    const std::vector<bool> some = {true, false, true, false};
    const std::vector<uint8_t> good = storageStream(2, 500, &some);
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});  // empty
    // Every proper prefix is tried, from one byte up to the stream that lacks only its message
    // end, so a cut at any point must be recognised.
    for (size_t n = 1; n < good.size(); ++n) bad.emplace_back(good.begin(), good.begin() + long(n));  // truncated
    std::vector<uint8_t> corrupt = good;
    corrupt[0] = 0x07;  // not a serialization header
    bad.push_back(corrupt);
    corrupt = good;
    corrupt[corrupt.size() - 2] = 0x02;  // a Boolean that is neither 0 nor 1
    bad.push_back(corrupt);
    bad.push_back({0xDE, 0xAD, 0xBE, 0xEF});
    // This stream is well formed but holds another class, so it has to be refused for its contents
    // and not for broken framing.
    bad.push_back(kPLAYERDATALayout.write(PLAYERDATA()));  // another record
    return bad;
}

// Reading a bad file must not touch it. The first save afterwards moves its exact bytes aside and
// writes a new file that starts from the defaults.
TEST_F(SaveManagerTest, UnreadableFileLeavesTheDefaultsAndIsKeptBesideTheNextSave) {
    for (const std::vector<uint8_t>& bytes : badMoneyFiles()) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        forget();
        // A file kept by the previous round would push this round's file to a numbered name, and
        // the comparison at the end would then read the old bytes.
        std::filesystem::remove(SaveManager::UnreadablePath());
        game_test::writeBytes(moneyFile(), bytes);
        log.clear();
        SaveManager& s = wake();
        EXPECT_EQ(s.currentCar, 0);
        EXPECT_EQ(s.money, 0);
        EXPECT_EQ(s.carsUnlocked, cars({true, true, false, false}));
        EXPECT_TRUE(log.contains("could not be read"));
        EXPECT_EQ(game_test::readBytes(moneyFile()), bytes);  // reading changes nothing

        GameObject::create("Grants").addComponent<MoneyAdd>().Buy100();
        const std::vector<bool> defaults = cars({true, true, false, false});
        EXPECT_EQ(game_test::readBytes(moneyFile()), storageStream(0, 100, &defaults));
        EXPECT_EQ(game_test::readBytes(SaveManager::UnreadablePath()), bytes);
    }
}

// The hook is a plain function pointer and cannot capture, so the error it reports is passed
// through this global.
int gOpenError = 0;
// The same answer is given for any path; 0 lets the file open normally.
int failToOpen(const std::filesystem::path&) { return gOpenError; }

// A file that cannot be opened may be whole; only one that was read and found malformed is moved aside.
TEST_F(SaveManagerTest, AFileThatCannotBeOpenedIsLeftInPlaceAndNothingIsSavedOverIt) {
    struct Case {
        const char* what;
        int openError;  // errno of opening it, 0 when it opens
        bool overlong;  // longer than any record
        bool movedAside;
    };
    const Case cases[] = {{"permission denied", EACCES, false, false},
                          {"input/output error", EIO, false, false},
                          {"longer than any record", 0, true, true}};
    const std::vector<bool> unlocked = cars({true, true, true, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        std::filesystem::remove(SaveManager::UnreadablePath());
        ASSERT_TRUE(kPlayerData_StorageLayout.writeFile(moneyFile(), PlayerData_Storage{2, 5000, unlocked}).ok());
        // One byte over the limit is the smallest length that must be refused. The record at the
        // front is still complete, so only the length can be the reason.
        if (c.overlong) std::filesystem::resize_file(moneyFile(), nrbf::kMaxRecordFileBytes + 1);
        const std::vector<uint8_t> bytes = c.overlong ? std::vector<uint8_t>{} : game_test::readBytes(moneyFile());
        log.clear();
        gOpenError = c.openError;
        // The hook is in place only while the manager wakes. By the time of the grant the file
        // opens again, so a refusal to save must come from what the manager remembers of its
        // reading.
        SafeFile::detail::setReadFaultHook(&failToOpen);
        SaveManager& s = wake();
        SafeFile::detail::setReadFaultHook(nullptr);
        EXPECT_EQ(s.money, 0);
        if (c.openError) {
            EXPECT_TRUE(log.contains(std::strerror(c.openError)));
        }

        GameObject::create("Grants").addComponent<MoneyAdd>().buy50();
        forget();
        // The next run shows what survived: 50 when the overlong file was moved aside and
        // replaced, 5000 when the file that could not be opened was left alone.
        const int32_t moneyNextRun = wake().money;
        if (c.movedAside) {
            EXPECT_EQ(std::filesystem::file_size(SaveManager::UnreadablePath()), nrbf::kMaxRecordFileBytes + 1);
            EXPECT_EQ(moneyNextRun, 50);
        } else {
            EXPECT_TRUE(log.contains("The money and cars were not saved"));
            EXPECT_EQ(game_test::readBytes(moneyFile()), bytes);
            EXPECT_FALSE(std::filesystem::exists(SaveManager::UnreadablePath()));
            EXPECT_EQ(moneyNextRun, 5000);
        }
    }
}

TEST_F(SaveManagerTest, AnEarlierKeptFileIsNotOverwrittenByTheNextOne) {
    game_test::writeBytes(SaveManager::UnreadablePath(), {1, 2, 3});
    game_test::writeBytes(moneyFile(), {4, 5, 6});
    SaveManager& s = wake();
    // The usual name for a kept file is taken, so this save must move {4, 5, 6} to the name ending
    // in "-2" before it writes the new file.
    ASSERT_TRUE(s.Save());
    ASSERT_TRUE(s.Save());  // the second save has nothing left to keep
    EXPECT_EQ(game_test::readBytes(SaveManager::UnreadablePath()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(game_test::readBytes(SaveManager::UnreadablePath() + "-2"), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_FALSE(std::filesystem::exists(SaveManager::UnreadablePath() + "-3"));
}

std::filesystem::path gHookedPath;
std::vector<uint8_t> gBytesAtRename;
// The file looked at is the one the test chose in gHookedPath, not the path passed to the hook.
void recordBeforeRename(const std::filesystem::path&) { gBytesAtRename = game_test::readBytes(gHookedPath); }

TEST_F(SaveManagerTest, SaveKeepsTheOldFileWholeUntilTheNewOneReplacesIt) {
    SaveManager& s = wake();
    s.money = 10;
    ASSERT_TRUE(s.Save());
    const std::vector<uint8_t> before = game_test::readBytes(moneyFile());
    gHookedPath = moneyFile();
    SafeFile::detail::setBeforeRenameHook(&recordBeforeRename);
    s.money = 20;
    // The result is stored first and checked only after the hook is removed, so a failed check
    // cannot leave the hook installed for later tests.
    const bool saved = s.Save();
    SafeFile::detail::setBeforeRenameHook(nullptr);
    EXPECT_TRUE(saved);
    // Just before the rename the file must still hold the old bytes with money 10; a save that
    // wrote in place would already show 20 or a partial record.
    EXPECT_EQ(gBytesAtRename, before);
    const std::vector<bool> defaults = cars({true, true, false, false});
    EXPECT_EQ(game_test::readBytes(moneyFile()), storageStream(0, 20, &defaults));
}

TEST_F(SaveManagerTest, FailedSaveLogsAnError) {
    SaveManager& s = wake();
    // A directory now stands where the file should go, so the new file cannot replace it. It is
    // made after waking, so only the save meets it.
    std::filesystem::create_directories(moneyFile());
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.contains("Could not save the money and cars"));
}

TEST_F(SaveManagerTest, GrantsAddAndStopAtTheLargestMoney) {
    SaveManager& s = wake();
    MoneyAdd& grants = GameObject::create("Grants").addComponent<MoneyAdd>();
    grants.buy50();
    grants.Buy100();
    EXPECT_EQ(s.money, 150);
    // From 60 below the limit, 50 still fits and leaves 10 of room. The next 100 would overflow a
    // signed integer and must stop at the limit, where a further 50 changes nothing.
    s.money = std::numeric_limits<int32_t>::max() - 60;
    grants.buy50();
    EXPECT_EQ(s.money, std::numeric_limits<int32_t>::max() - 10);
    grants.Buy100();
    EXPECT_EQ(s.money, std::numeric_limits<int32_t>::max());
    grants.buy50();
    EXPECT_EQ(s.money, std::numeric_limits<int32_t>::max());
    const std::vector<bool> defaults = cars({true, true, false, false});
    EXPECT_EQ(game_test::readBytes(moneyFile()), storageStream(0, std::numeric_limits<int32_t>::max(), &defaults));
}

TEST_F(SaveManagerTest, SurvivesSceneLoadsAndALaterDuplicateRemovesItself) {
    // The same scene is listed twice, so loading index 1 brings in a second manager while the
    // first survives from index 0.
    SceneManager::setBuildList({"scenes/save_manager.json", "scenes/save_manager.json"});
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    Ref<SaveManager> first = SaveManager::instance();
    ASSERT_TRUE(first);
    first->money = 77;  // not saved: a duplicate reading the file would see 0
    ASSERT_TRUE(SceneManager::loadScene(1));
    frames(2);
    EXPECT_EQ(SaveManager::instance(), first);
    EXPECT_EQ(first->money, 77);
    EXPECT_EQ(findObjectsOfType<SaveManager>().size(), 1u);
    // Without this check the test could pass with no duplicate at all, if the second scene had
    // never loaded.
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
}

}  // namespace
