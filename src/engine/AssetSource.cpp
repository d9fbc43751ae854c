#include "engine/AssetSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace rf {

namespace fs = std::filesystem;

bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos) return false;
    size_t start = 0;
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
    if (!IsSafeAssetPath(path)) {
        log::Warning("refused asset path '{}'", path);
        return std::nullopt;
    }
    std::ifstream in(fs::path(root) / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FolderSource::Exists(const std::string& path) const {
    std::error_code ec;
    return IsSafeAssetPath(path) && fs::is_regular_file(fs::path(root) / path, ec);
}

std::vector<std::string> FolderSource::List(const std::string& folder) const {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafeAssetPath(folder)) return out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(root) / folder, ec))
        if (e.is_regular_file())
            out.push_back(folder.empty() ? e.path().filename().string()
                                         : folder + "/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rf
