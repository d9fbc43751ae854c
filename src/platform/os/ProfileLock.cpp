/*
 * Claims a profile folder with a non-blocking flock on a file inside it. The constructor settles
 * the status once, and an owner's open descriptor is the claim itself until destruction.
 */
#include "platform/os/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rf {

ProfileLock::ProfileLock(const std::string& folder) {
    std::error_code ec;
    // A failure here is not reported on its own; the open below then fails and supplies the
    // reason.
    std::filesystem::create_directories(folder, ec);
    const std::string file = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC keeps a program started from the game from inheriting the descriptor and holding
    // the lock after the game exits.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        state = Status::ReadOnly;
        reason = "cannot create '" + file + "': " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        state = Status::Owner;
        return;
    }
    // Saved at once, since later calls may overwrite errno.
    int err = errno;
    if (err != EWOULDBLOCK) {
        // A file system without locks: nothing to tell copies apart by, so run as before.
        state = Status::Owner;
        reason = "cannot lock '" + file + "': " + std::strerror(err);
        return;
    }
    state = Status::HeldByAnother;
    reason = "'" + file + "' is locked by another running copy";
    ::close(fd);
    // Keeps the destructor from closing a number that may since belong to another file.
    fd = -1;
}

bool ProfileLock::Writable(const std::string& path) {
    // A path that does not exist counts as writable.
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

ProfileLock::~ProfileLock() {
    if (fd >= 0) ::close(fd);  // closing drops the lock
}

}  // namespace rf
