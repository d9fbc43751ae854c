#pragma once
// One copy of the game per profile folder. The first copy holds an exclusive lock on a file in the folder
// for as long as it runs; the system drops the lock when the process ends, however it ends, so a crash or
// a kill never leaves the profile locked.
#include <string>

namespace rf {

class ProfileLock {
  public:
    enum class Status {
        Owner,          ///< this copy holds the lock: it may write the profile
        HeldByAnother,  ///< another running copy holds it: this one must not write the profile
        ReadOnly,       ///< the folder cannot be written at all
    };
    static constexpr const char* kFileName = "ragfight.lock";

    /// Creates the folder if needed and tries the lock at once (it never waits).
    explicit ProfileLock(const std::string& folder);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    Status status() const { return state; }
    /// False when `path` exists and this process may not write it (a read-only file in a writable folder).
    static bool Writable(const std::string& path);
    /// Why the lock is not ours, or why an owner could not lock (a file system without locks); "" else.
    const std::string& Reason() const { return reason; }

  private:
    int fd = -1;
    Status state = Status::ReadOnly;
    std::string reason;
};

}  // namespace rf
