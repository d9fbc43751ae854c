/*
 * Serves asset files by relative path from one root folder. A purely textual path check comes
 * before any file access, and reading adds checks on file type and size. ReadChecked hands the
 * reason for a refusal to its caller, while Read logs it; a missing file is reported by neither.
 */
#include "engine/AssetSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/LoadLimits.h"
#include "engine/Log.h"

namespace rf {

namespace fs = std::filesystem;

bool IsSafeAssetPath(const std::string& path) {
    // A leading slash matters because joining an absolute path to the root would discard the root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The test includes the end position so that a trailing slash is caught: "a/" leaves an empty
    // last part and is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

FolderSource::FolderSource(std::string r) : root(std::move(r)) {}

std::optional<std::string> FolderSource::Read(const std::string& path) const {
    std::string why;
    auto bytes = ReadChecked(path, why);
    if (!why.empty()) log::Warning("{}", why);
    return bytes;
}

// The reason is written only on refusal and never cleared, so callers pass an empty string. No
// bytes and no reason means the file is missing or could not be opened.
std::optional<std::string> FolderSource::ReadChecked(const std::string& path, std::string& why) const {
    if (!IsSafeAssetPath(path)) {
        why = "refused asset path '" + path + "'";
        return std::nullopt;
    }
    const fs::path file = fs::path(root) / path;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);  // follows links: a link to a device is a device
    if (ec || status.type() == fs::file_type::not_found) return std::nullopt;
    if (status.type() != fs::file_type::regular) {
        why = path + ": not a regular file in " + Describe() + "; refused";
        return std::nullopt;
    }
    std::uintmax_t size = fs::file_size(file, ec);
    // If the size cannot be read, the cap is still enforced in the loop below.
    if (!ec && size > loadlimit::kMaxFileBytes) {
        why = fmt::format("{}: {} bytes, over the cap of {}; refused", path, size, loadlimit::kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The size may change between the check and the read: read at most one byte past the cap.
    std::string bytes;
    char buffer[64 * 1024];
    // The last chunk is usually short, which makes the read fail though bytes arrived; the count
    // keeps them. An empty file yields an empty string, not a missing result.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        if (bytes.size() > loadlimit::kMaxFileBytes) {
            why = fmt::format("{}: over the cap of {} bytes; refused", path, loadlimit::kMaxFileBytes);
            return std::nullopt;
        }
    }
    return bytes;
}

// Size is not checked, so a file that exists can still be refused by Read.
bool FolderSource::Exists(const std::string& path) const {
    std::error_code ec;
    return IsSafeAssetPath(path) && fs::is_regular_file(fs::path(root) / path, ec);
}

std::vector<std::string> FolderSource::List(const std::string& folder) const {
    std::vector<std::string> out;
    // An empty name is allowed here and means the root itself. A folder that cannot be opened
    // gives an empty list.
    if (!folder.empty() && !IsSafeAssetPath(folder)) return out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(root) / folder, ec))
        if (e.is_regular_file())
            out.push_back(folder.empty() ? e.path().filename().string()
                                         : folder + "/" + e.path().filename().string());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rf
