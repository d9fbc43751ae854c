#pragma once
#include <string>

namespace rf {

/// Folder of the running binary.
std::string ExecutableFolder();
/// The platform's per-user data folder for the game ($XDG_DATA_HOME/ragfight or ~/.local/share/ragfight).
std::string DefaultProfileFolder();
/// Empty when `folder` is a folder this process can list and read; otherwise why not ("not found",
/// "Permission denied", "not a folder").
std::string ContentFolderProblem(const std::string& folder);

}  // namespace rf
