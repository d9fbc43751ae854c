/*
 * Finds default folders from the system: the binary's own folder through the /proc/self/exe link,
 * or "." when that fails, and a profile folder from the first non-empty variable.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace rf {

std::string ExecutableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

std::string DefaultProfileFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/ragfight";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/ragfight";
    return "./profile";
}

}  // namespace rf
