/*
 * Replaces a file's content in one step. Write resolves the path to a regular file, puts the bytes
 * in a new temporary in the same folder, syncs and closes it, then renames it over the target, so
 * a reader opening the path finds the old content or the new, not a part. If a step up to the
 * rename fails, the target keeps its content and `why` gets the reason. TemporaryOwner reads the
 * process id back from a temporary's name.
 */
#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rf::atomicfile {

namespace fs = std::filesystem;

namespace {

const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "something else";
    }
}

/// Where the bytes go: the target itself, or the regular file a link names. Empty (with `why`) when the
/// target exists and is not a regular file.
fs::path ResolveTarget(const fs::path& path, std::string& why) {
    std::error_code ec;
    fs::file_status own = fs::symlink_status(path, ec);
    // Tested before `ec`, which may also be set for a missing file; a missing target is fine and
    // gets created.
    if (own.type() == fs::file_type::not_found) return path;
    if (ec) {
        why = ec.message();
        return {};
    }
    if (own.type() == fs::file_type::regular) return path;
    if (own.type() != fs::file_type::symlink) {
        why = std::string(KindOf(own.type())) + ", not a regular file; left as it is";
        return {};
    }
    fs::file_status named = fs::status(path, ec);
    if (named.type() == fs::file_type::not_found) {
        why = "a link to nothing; left as it is";
        return {};
    }
    if (named.type() != fs::file_type::regular) {
        why = std::string("a link to ") + KindOf(named.type()) + ", not a regular file; left as it is";
        return {};
    }
    // Renaming onto the link would replace the link itself, so the file behind it becomes the
    // target.
    fs::path real = fs::canonical(path, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    return real;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    // write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what was accepted.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, and Write builds its message from errno.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

long TemporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    std::string rest(name.substr(kTemporaryPrefix.size()));
    char* end = nullptr;
    // strtol stops at the first non-digit, so "4711-0.name" after the prefix gives 4711; 0 means
    // no owner could be read.
    long pid = std::strtol(rest.c_str(), &end, 10);
    return end != rest.c_str() && pid > 0 ? pid : 0;
}

bool Write(const std::string& path, std::string_view bytes, std::string& why) {
    why.clear();
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    fs::path target = ResolveTarget(path, why);
    if (target.empty()) return false;
    // A bare file name has no parent, so "." stands in. Sharing the target's folder keeps the
    // rename within one file system.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    static std::atomic<unsigned> counter{0};
    // The target's own name last, cut short so the temporary's name stays within the system's limit.
    std::string name = target.filename().string().substr(0, 160);
    fs::path temporary = folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                   std::to_string(counter++) + "." + name);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Synced before the rename; otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno; the later steps replace it only
    // if all went well before them.
    int error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(temporary.c_str());
        why = std::strerror(error);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace rf::atomicfile
