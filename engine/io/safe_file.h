#pragma once
// Whole-file writes that never leave a partial file behind, and bounded whole-file reads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FileStatus {
    enum class Code { Ok, NotFound, TooLarge, Failed };
    Code code = Code::Ok;
    std::string message;  // what failed, naming the path; empty when ok

    bool ok() const { return code == Code::Ok; }
};

namespace SafeFile {

// Replaces the file at `path` (or creates it) with `bytes`. The bytes go to a new temporary file in the
// same folder, which is flushed and synced to the disk and then renamed over `path`; the folder is synced
// after the rename. A crash, a kill or a full disk at any point therefore leaves `path` holding either its
// old content or all of the new. On failure (Failed, or NotFound when the folder does not exist) the old
// file is untouched and the temporary file removed; only a process killed before the rename leaves its
// temporary file ("<name>.tmp-<pid>-<n>") behind, and the next replace of the same file removes those
// whose process is gone. The new file gets the usual permissions of a created file (0666 less the
// umask). POSIX only.
[[nodiscard]] FileStatus replace(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Hears every file that replace() has written, with its path and size in bytes (for reports of what a
// run saved). Returns an id for removeWriteListener. Listeners are called on the writing thread, in
// the order added, after the file is in place.
using WriteListener = std::function<void(const std::filesystem::path& path, size_t bytes)>;
int addWriteListener(WriteListener listener);
void removeWriteListener(int id);

// Reads the whole file at `path` into `out`. NotFound when there is no such file; TooLarge when it holds
// more than `maxBytes` bytes; Failed when it cannot be opened or read (`out` is then empty).
[[nodiscard]] FileStatus read(const std::filesystem::path& path, std::vector<uint8_t>& out, size_t maxBytes);

namespace detail {
// Test hook: called by replace with the temporary file's path after it has been written and synced,
// just before the rename. Null (the default) for none.
void setBeforeRenameHook(void (*hook)(const std::filesystem::path& temporary));
// Test hook: called by read with the path before it opens the file; a nonzero errno value it returns
// fails the read as if opening had failed with it (a file that cannot be opened for a moment, whoever
// runs the test). Null (the default) for none.
void setReadFaultHook(int (*hook)(const std::filesystem::path& path));
}  // namespace detail

}  // namespace SafeFile
}  // namespace engine
