/*
 * Finds the folders the game starts from and explains why a content folder cannot be used. Lookups
 * report failure through a fallback or a text, not by throwing filesystem errors.
 */
#include "app/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rf {

std::string ExecutableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

std::string DefaultProfileFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be "/ragfight"
    // at the root.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/ragfight";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/ragfight";
    return "./profile";
}

std::string ContentFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    // Tested before ec, which may also be set for a missing path.
    if (status.type() == fs::file_type::not_found) return "not found";
    if (ec) return ec.message();  // a folder above it that this user may not enter
    if (status.type() != fs::file_type::directory) return "not a folder";
    fs::directory_iterator list(folder, ec);
    if (ec) return ec.message();
    // Listing needs only read permission; opening files inside needs search permission as well.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace rf
