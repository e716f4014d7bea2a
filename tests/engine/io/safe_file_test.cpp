// Whole-file replacement: the old file or the whole new one, never a partial one.

#include "engine/io/safe_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::FileStatus;
namespace SafeFile = engine::SafeFile;

// Copies only the characters and no terminating zero, so the byte count equals the text length:
// "money 50" becomes 8 bytes, the size the listener test expects.
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Reads in binary so that bytes compare unchanged. A file that cannot be opened also gives an
// empty string, so an empty result does not show that the file exists; entries() does.
std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a folder of its own, named from the process id and the test name, so that tests
// running at the same time in different processes do not see each other's files. The target's name
// contains a space, and the file does not exist until a test writes it.
class SafeFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::filesystem::path target;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("safe_file_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since the tests
        // compare the folder's whole listing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        target = folder / "Save Game";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Sorted because directory iteration has no specified order; the tests compare the result with
    // a sorted list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SafeFileTest, ReplaceCreatesThenReplacesAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("first")).ok());
    EXPECT_EQ(contents(target), "first");
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("second, longer")).ok());
    EXPECT_EQ(contents(target), "second, longer");
    // Empty content must still give a file: the listing below shows that it exists with length
    // zero rather than having been removed.
    ASSERT_TRUE(SafeFile::replace(target, {}).ok());
    EXPECT_EQ(contents(target), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"Save Game"});
}

// Write end of the pipe, at namespace scope because the hook's lambda captures nothing. Only the
// forked child assigns it; the parent's copy stays -1.
int readyPipe = -1;

TEST_F(SafeFileTest, WriterKilledBetweenWritingAndRenamingLeavesTheOldFile) {
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("old level 3")).ok());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        readyPipe = fds[1];
        // Set after the fork, so the hook exists only in the child and the parent's later replace
        // runs through to its rename.
        SafeFile::detail::setBeforeRenameHook([](const std::filesystem::path&) {
            const char ready = 'r';
            (void)!::write(readyPipe, &ready, 1);
            for (;;) ::pause();  // killed here
        });
        (void)SafeFile::replace(target, std::vector<uint8_t>(100000, 'n'));
        ::_exit(1);  // the hook never returns
    }
    ::close(fds[1]);
    char ready = 0;
    // Blocks until the hook reports that the temporary file is written. With the parent's own
    // write end closed, a child that ends early gives end of file and n = 0 instead of a hang.
    const ssize_t n = ::read(fds[0], &ready, 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the kill and the wait, so a failure here leaves no paused child behind.
    ASSERT_EQ(n, 1) << "the writer never reached the rename";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(contents(target), "old level 3");
    // The new content was complete in the temporary file, which the killed writer leaves behind.
    const std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Save Game");
    // rfind with position 0 is a prefix test. The rest of the name varies from run to run.
    EXPECT_EQ(names[1].rfind("Save Game.tmp-", 0), 0u);
    EXPECT_EQ(contents(folder / names[1]), std::string(100000, 'n'));

    // A later write replaces the file as usual, and clears away what the killed writer left.
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("level 4")).ok());
    EXPECT_EQ(contents(target), "level 4");
    EXPECT_EQ(entries(), std::vector<std::string>{"Save Game"});
}

// Only temporary files of this file whose writer is gone are removed: another may be writing right now.
TEST_F(SafeFileTest, ReplaceRemovesOnlyTheStaleTemporaryFilesOfItsOwnFile) {
    // A child that exits at once and is waited for yields a process id that belonged to a real
    // process and no longer does. Without the wait it would remain a zombie still holding that id.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::vector<std::string> kept = {
        "Save Game.tmp-" + std::to_string(::getpid()) + "-7",  // this process
        "Save Game.tmp-1-0",                                   // a process that runs
        "Save Game.tmp-" + dead,                               // not temporary files' names
        "Save Game.tmp-" + dead + "-x",
        "save.dat.tmp-" + dead + "-0",                         // another file's
    };
    for (const std::string& name : kept) std::ofstream(folder / name) << "x";
    // Two stale files with counters of one and two digits: a single replace must clear both.
    std::ofstream(folder / ("Save Game.tmp-" + dead + "-0")) << "stale";
    std::ofstream(folder / ("Save Game.tmp-" + dead + "-12")) << "stale";

    ASSERT_TRUE(SafeFile::replace(target, bytesOf("level 2")).ok());
    std::vector<std::string> expected = kept;
    expected.push_back("Save Game");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
}

// A full disk, simulated by a file-size limit in a child process: the write fails, is reported, and
// leaves the old file and no temporary file.
TEST_F(SafeFileTest, FailedWriteReportsAnErrorAndLeavesTheOldFile) {
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("old money 50")).ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past 16 bytes fails with an error instead of killing the
        // process. The limit is set in the child alone, so the test process can still write
        // normally.
        const rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        const FileStatus s = SafeFile::replace(target, std::vector<uint8_t>(4096, 'x'));
        // The message must name the file as well as the code being Failed. The child passes the
        // verdict back as its exit status, and leaves by _exit so that it never runs TearDown on
        // the shared folder.
        const bool reported = s.code == FileStatus::Code::Failed && s.message.find("Save Game") != std::string::npos;
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(contents(target), "old money 50");
    EXPECT_EQ(entries(), std::vector<std::string>{"Save Game"});
}

TEST_F(SafeFileTest, ReplaceFailsCleanlyWhereItCannotWrite) {
    // Missing parent folders are not created; the status is NotFound and its message names the
    // path.
    const FileStatus missingFolder = SafeFile::replace(folder / "no such folder" / "save.dat", bytesOf("x"));
    EXPECT_EQ(missingFolder.code, FileStatus::Code::NotFound);
    EXPECT_NE(missingFolder.message.find("no such folder"), std::string::npos);

    // A folder in the target's place is not replaced.
    std::filesystem::create_directories(target / "inside");
    const FileStatus overFolder = SafeFile::replace(target, bytesOf("x"));
    EXPECT_EQ(overFolder.code, FileStatus::Code::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Save Game"});
}

TEST_F(SafeFileTest, ReadTakesWholeFilesUpToTheLimit) {
    // Filled beforehand, so that the emptiness check shows a failed read clears the caller's
    // buffer.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(SafeFile::read(target, out, 100).code, FileStatus::Code::NotFound);
    EXPECT_TRUE(out.empty());

    const std::vector<uint8_t> big(40000, 7);
    ASSERT_TRUE(SafeFile::replace(target, big).ok());
    ASSERT_TRUE(SafeFile::read(target, out, big.size()).ok());
    EXPECT_EQ(out, big);
    // The limit is inclusive: 40000 bytes pass with a limit of 40000 and give TooLarge with 39999,
    // leaving no partial content in the buffer.
    const FileStatus tooBig = SafeFile::read(target, out, big.size() - 1);
    EXPECT_EQ(tooBig.code, FileStatus::Code::TooLarge);
    EXPECT_NE(tooBig.message.find("larger than"), std::string::npos);
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(SafeFile::read(folder, out, 100).code, FileStatus::Code::Failed);
}

TEST_F(SafeFileTest, WriteListenersHearEachWrittenFileWithItsSize) {
    std::vector<std::string> heard;
    // The listener holds a reference to the local list, so it has to be removed before the test
    // returns.
    const int id = SafeFile::addWriteListener([&](const std::filesystem::path& path, size_t bytes) {
        heard.push_back(path.filename().string() + " " + std::to_string(bytes));
    });
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("money 50")).ok());
    ASSERT_TRUE(SafeFile::replace(folder / "save.dat", {}).ok());
    EXPECT_FALSE(SafeFile::replace(folder / "no such folder" / "save.dat", bytesOf("x")).ok());
    SafeFile::removeWriteListener(id);
    ASSERT_TRUE(SafeFile::replace(target, bytesOf("money 60")).ok());
    // The failed write and the one after removal are absent, while the empty file is reported with
    // size 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"Save Game 8", "save.dat 0"}));
}

}  // namespace
