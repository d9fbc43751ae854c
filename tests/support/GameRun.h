#pragma once
// Runs the built game as a separate process from a test, with its output caught in files of the test's
// folder; the command-line tests share it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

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

}  // namespace rf::test
