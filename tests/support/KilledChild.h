#pragma once
// Runs `work` in a child process on its own preference store in `folder`, then kills the child with
// SIGKILL the moment `work` returns, so nothing can be written on the way out. Tests then reopen the store
// to see what survived. The child makes its own store: a forked copy of a store has no writer thread.
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace rf::test {

/// True when the child ran `work` to its end and was then killed.
inline bool RunAndKill(const std::string& folder, const std::function<void()>& work) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        auto* store = new SqlitePreferenceStore(SqlitePreferenceStore::PathIn(folder));
        SetPrefs(store);
        work();
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace rf::test
