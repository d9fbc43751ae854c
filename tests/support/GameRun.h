#pragma once
// Runs the built game as a separate process from a test, with its output caught in files of the test's
// folder; the command-line tests share it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace rf::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

/// `prefix 'binary' --headless [--data 'data'] args`, args as shell words; stdout and stderr go to files
/// in `folder` (replaced by the next run) and come back in the outcome.
inline Outcome RunGame(const TempFolder& folder, const std::string& binary, const std::string& data,
                       const std::string& args, const std::string& prefix = "") {
    const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
    const std::string command = prefix + " '" + binary + "' --headless" +
                                (data.empty() ? "" : " --data '" + data + "'") + " " + args + " >'" + out +
                                "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

/// A game process started with its output dropped, killed with SIGKILL by Kill or, whatever way the test
/// leaves, when this goes; for tests that stop the game at a moment of their choosing.
class KilledGame {
  public:
    KilledGame() = default;
    KilledGame(const KilledGame&) = delete;
    KilledGame& operator=(const KilledGame&) = delete;
    ~KilledGame() { Kill(); }

    /// Starts `args` (the program first); 0 when it started, else posix_spawn's error.
    int Start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) pid = 0;
        return spawned;
    }
    /// Kills the game if it runs and returns its wait status (0 when none ran).
    int Kill() {
        int status = 0;
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = 0;
        }
        return status;
    }

  private:
    pid_t pid = 0;
};

}  // namespace rf::test
