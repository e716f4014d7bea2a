// Storage paths and files: the persistent data folder's precedence, files as streams, folder
// searches, the desktop folder and recorded addresses.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/storage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class Environment {
public:
    // The previous value is stored only on the first call for a name, so a test may change one
    // variable several times and still get back what was there before it began. An empty optional
    // removes the variable, which is not the same as setting it to an empty text.
    void set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The old text is copied into a string at once, because the pointer from getenv may
            // stop being valid after the next setenv or unsetenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset at first was saved as nullopt and is removed again here, not left
    // behind with an empty value.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class StorageTest : public ::testing::Test {
protected:
    // The process id and the test's name make the folder unique, so tests run in parallel do not
    // share it. It is removed first in case an earlier process with the same id left files there.
    StorageTest() {
        root = fs::temp_directory_path() / ("storage_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // The path and the recorded addresses are static state of Storage and would reach the next
    // test. This body runs before the members are destroyed, so root is still usable and the
    // environment is restored after it.
    ~StorageTest() override {
        Storage::setPersistentDataPath("");
        Storage::clearOpenedUrls();
        fs::remove_all(root);
    }
    fs::path root;
    Environment env;
    LogCapture log;
};

// All three variables are set from the start, then the strongest source is taken away step by
// step. Each expectation therefore shows one source winning over the weaker ones that are still
// present.
TEST_F(StorageTest, PersistentDataFolderFollowsOptionThenVariableThenUserDefault) {
    env.set(Storage::kDataDirVariable, (root / "from-env").string());
    env.set("XDG_DATA_HOME", (root / "xdg").string());
    env.set("HOME", (root / "home").string());

    // The option is given with a trailing slash and the path is expected back without one, so
    // callers can append "/name" themselves.
    Storage::setPersistentDataPath((root / "from-option/").string());
    EXPECT_EQ(Storage::persistentDataPath(), (root / "from-option").string());
    EXPECT_TRUE(fs::is_directory(root / "from-option"));  // made when asked for

    Storage::setPersistentDataPath("");
    EXPECT_EQ(Storage::persistentDataPath(), (root / "from-env").string());
    env.set(Storage::kDataDirVariable, std::nullopt);
    EXPECT_EQ(Storage::persistentDataPath(), (root / "xdg" / "zombie_action").string());
    env.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Storage::persistentDataPath(), (root / "home" / ".local" / "share" / "zombie_action").string());
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "zombie_action"));

    // "file" is a regular file, so no folder can be made beneath it whatever rights the user has.
    // That makes the failure certain, even when the tests run as root.
    fs::create_directories(root / "blocked");
    { std::ofstream(root / "blocked" / "file") << "x"; }
    Storage::setPersistentDataPath((root / "blocked" / "file" / "data").string());
    Storage::persistentDataPath();
    EXPECT_TRUE(log.contains("cannot be created"));
}

TEST_F(StorageTest, FilesAreCreatedAndOpenedAsStreams) {
    Storage::setPersistentDataPath(root.string());
    const std::string path = Storage::persistentDataPath() + "/save.dat";
    EXPECT_FALSE(Storage::fileExists(path));
    {
        // The inner block closes the stream before the file is read; otherwise the text could
        // still be sitting in the stream's buffer.
        std::ofstream out = Storage::createFile(path);
        ASSERT_TRUE(out);
        out << "\x01\x02payload";
    }
    EXPECT_TRUE(Storage::fileExists(path));
    EXPECT_FALSE(Storage::fileExists(root.string()));  // a folder is not a file
    {
        std::ifstream in = Storage::openFile(path);
        ASSERT_TRUE(in);
        // The extra parentheses around the first iterator keep this line from being parsed as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "\x01\x02payload");
    }
    { Storage::createFile(path); }  // creating again empties it
    EXPECT_EQ(fs::file_size(path), 0u);

    EXPECT_FALSE(Storage::openFile(path + ".missing"));
    // The parent folders do not exist and createFile does not make them, so the stream comes back
    // in a failed state.
    EXPECT_FALSE(Storage::createFile((root / "no" / "such" / "folder.dat").string()));
    // One error for each of the two failed opens above. Asking fileExists about a missing file
    // added none.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST_F(StorageTest, FindFilesSearchesSubFoldersInPathOrder) {
    fs::create_directories(root / "b" / "deep");
    fs::create_directories(root / "a");
    fs::create_directories(root / "c" / "Help.html");  // a folder of that name is not a file
    // The files are made in b before a, so the expected order, a first, cannot come from the order
    // of creation. Other.html shows that the name is compared.
    for (const fs::path& p : {root / "b" / "deep" / "Help.html", root / "a" / "Help.html", root / "a" / "Other.html"})
        std::ofstream(p) << "<html>";
    EXPECT_EQ(
        Storage::findFiles(root.string(), "Help.html"),
        (std::vector<std::string>{(root / "a" / "Help.html").string(), (root / "b" / "deep" / "Help.html").string()}));
    EXPECT_TRUE(Storage::findFiles(root.string(), "Missing.html").empty());
    // A starting folder that does not exist gives an empty list, and the next check shows that it
    // is not logged either.
    EXPECT_TRUE(Storage::findFiles((root / "nowhere").string(), "Help.html").empty());
    EXPECT_EQ(log.messages().size(), 0u);
}

TEST_F(StorageTest, DesktopAndAddressesNeedNoDesktopSession) {
    env.set("XDG_DESKTOP_DIR", std::nullopt);
    env.set("HOME", "/home/player");
    EXPECT_EQ(Storage::desktopPath(), "/home/player/Desktop");
    env.set("XDG_DESKTOP_DIR", "/data/desk/");
    EXPECT_EQ(Storage::desktopPath(), "/data/desk");
    env.set("XDG_DESKTOP_DIR", std::nullopt);
    env.set("HOME", std::nullopt);
    // With both variables gone there is nothing to build a path from, so the result is empty and a
    // message says why.
    EXPECT_EQ(Storage::desktopPath(), "");
    EXPECT_TRUE(log.contains("no desktop folder"));

    Storage::openUrl("file:///docs/Help.html");
    EXPECT_EQ(Storage::openedUrls(), (std::vector<std::string>{"file:///docs/Help.html"}));
    EXPECT_TRUE(log.contains("file:///docs/Help.html"));
}

}  // namespace
