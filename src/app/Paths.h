#pragma once
#include <string>

namespace rf {

/// Folder of the running binary.
std::string ExecutableFolder();
/// The platform's per-user data folder for the game ($XDG_DATA_HOME/ragfight or ~/.local/share/ragfight).
std::string DefaultProfileFolder();

}  // namespace rf
