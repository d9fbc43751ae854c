#include "engine/Assets.h"

#include <set>

#include "engine/Log.h"
#include "engine/Registry.h"

namespace rf {

std::optional<std::string> Assets::ReadText(const std::string& path) const {
    for (auto& s : sources)
        if (auto bytes = s->Read(path)) return bytes;
    return std::nullopt;
}

bool Assets::Exists(const std::string& path) const {
    for (auto& s : sources)
        if (s->Exists(path)) return true;
    return false;
}

std::vector<std::string> Assets::List(const std::string& folder) const {
    std::set<std::string> all;
    for (auto& s : sources)
        for (auto& p : s->List(folder)) all.insert(p);
    return {all.begin(), all.end()};
}

nlohmann::json Assets::LoadJson(const std::string& path) const {
    auto text = ReadText(path);
    if (!text) throw LoadError(path + ": not found");
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(path + ": not valid JSON: " + e.what());
    }
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto loader = loaders.find(type);
    if (loader == loaders.end()) {
        log::Error("{}: no loader for this kind of asset", path);
        return nullptr;
    }
    auto bytes = ReadText(path);
    if (!bytes) {
        log::Error("{}: asset not found", path);
        return nullptr;
    }
    try {
        auto asset = loader->second(path, *bytes);
        if (!asset) {
            log::Error("{}: asset could not be loaded", path);
            return nullptr;
        }
        cache[key] = asset;
        return asset;
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace rf
