/*
 * Replaces and reads whole files, so that a reader of the target path sees either the old contents
 * or the new. replace first clears leftovers of dead writers, then writes a temporary file in the
 * target's folder, syncs it, renames it over the target and syncs the folder; only then does it
 * call the write listeners. A failure before the rename takes effect removes the temporary file
 * and leaves the target as it was. The listener list is shared between threads under its mutex,
 * while the temporary-name counter is atomic.
 */
#include "engine/io/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::SafeFile {
namespace {

void (*beforeRename)(const std::filesystem::path&) = nullptr;
int (*readFault)(const std::filesystem::path&) = nullptr;
std::atomic<unsigned> temporaryCounter{0};

struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<int, WriteListener>> list;
    int nextId = 1;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

// ENOENT alone gets its own code, so that a caller can tell a missing file from other failures.
FileStatus failure(const std::filesystem::path& path, std::string_view doing, int error) {
    return {error == ENOENT ? FileStatus::Code::NotFound : FileStatus::Code::Failed,
            "cannot " + std::string(doing) + " '" + path.string() + "': " + std::strerror(error)};
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop resumes at
// done. On false, errno still holds the cause for the caller.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The writer's process id in a temporary file's name "<name>.tmp-<pid>-<n>", or 0 when the name is not one.
pid_t temporaryWriter(std::string_view entry, std::string_view name) {
    const std::string_view prefix = ".tmp-";
    if (entry.size() <= name.size() + prefix.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), prefix.size()) != prefix)
        return 0;
    // For the name "a.sav" and the entry "a.sav.tmp-412-7", rest is "412-7" and dash is 3, so 412
    // is parsed as the process id.
    const std::string_view rest = entry.substr(name.size() + prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // Every character before the dash must belong to a positive number, because kill takes 0 and
    // negative ids as process groups.
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
    for (const char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return 0;
    return pid;
}

// Signal 0 delivers nothing and only checks the target. EPERM means that the process exists but
// may not be signalled, so it counts as running.
bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files of `path` that writers killed before their rename left behind. A file of a
// process that still runs (this one included) may be in the middle of a write and stays.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = temporaryWriter(it->path().filename().string(), name);
        if (writer == 0 || writer == ::getpid() || processExists(writer)) continue;
        std::error_code typeEc;
        // symlink_status does not follow links, so a link that happens to bear such a name is left
        // alone.
        if (it->symlink_status(typeEc).type() == std::filesystem::file_type::regular) ::unlink(it->path().c_str());
    }
}

// Makes the rename itself durable. Best effort: the new file is complete either way.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileStatus replace(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (!path.has_filename()) return {FileStatus::Code::Failed, "cannot write '" + path.string() + "': no file name"};
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    removeStaleTemporaries(folder, path);

    // A name of our own, so that two writers of one file never write into the same temporary file.
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder / (path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(temporaryCounter++));
        // O_EXCL refuses a name that exists. An earlier process with this same id can have left
        // one, which the cleanup skips as our own; each retry moves on to the next counter value.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return failure(path, "create a temporary file for", errno);
    }

    auto abandon = [&](std::string_view doing) {
        // Saved first, since close and unlink may overwrite errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return failure(path, doing, error);
    };
    if (!writeAll(fd, bytes)) return abandon("write");
    // The data must be on disk before the rename, or a crash could leave the target name on
    // incomplete contents.
    if (::fsync(fd) != 0) return abandon("sync");
    const int closed = ::close(fd);
    // Cleared even when close failed, so that abandon does not close the number again; another
    // thread may have been given it by then.
    fd = -1;
    if (closed != 0) return abandon("write");
    if (beforeRename) beforeRename(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("replace");
    syncFolder(folder);
    // Listeners run from a copy, outside the lock, so that one may add or remove listeners without
    // deadlock. One removed by another thread in the meantime can still get this call.
    std::vector<std::pair<int, WriteListener>> heard;
    {
        Listeners& l = listeners();
        const std::lock_guard lock(l.mutex);
        heard = l.list;
    }
    for (const auto& [id, listener] : heard) listener(path, bytes.size());
    return {};
}

int addWriteListener(WriteListener listener) {
    Listeners& l = listeners();
    const std::lock_guard lock(l.mutex);
    l.list.emplace_back(l.nextId, std::move(listener));
    return l.nextId++;
}

void removeWriteListener(int id) {
    Listeners& l = listeners();
    const std::lock_guard lock(l.mutex);
    std::erase_if(l.list, [id](const auto& entry) { return entry.first == id; });
}

FileStatus read(const std::filesystem::path& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    // The hook's nonzero result is taken as an errno value and reported like a failed open, so
    // ENOENT gives NotFound.
    if (readFault)
        if (const int error = readFault(path)) return failure(path, "open", error);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure(path, "open", errno);
    // In chunks, so that memory follows the bytes actually there, whatever the file claims or becomes.
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            out.clear();
            return failure(path, "read", error);
        }
        if (n == 0) break;
        // out never grows past maxBytes, so the subtraction cannot wrap. With maxBytes 20000 and a
        // first chunk of 16384, 3616 more bytes are accepted and 3617 are refused.
        if (size_t(n) > maxBytes - out.size()) {
            ::close(fd);
            out.clear();
            return {FileStatus::Code::TooLarge,
                    "cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes"};
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return {};
}

namespace detail {
void setBeforeRenameHook(void (*hook)(const std::filesystem::path& temporary)) { beforeRename = hook; }
void setReadFaultHook(int (*hook)(const std::filesystem::path& path)) { readFault = hook; }
}  // namespace detail

}  // namespace engine::SafeFile
