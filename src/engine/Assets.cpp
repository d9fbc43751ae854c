/*
 * Finds an asset's bytes in the first source that holds them, has the loader registered for the
 * requested type build the object, and caches it by type and path. Text and JSON reads share that
 * byte lookup but bypass the cache. A loader may ask for further assets, so loads nest. The shared
 * `loading` stack records the files in progress, which serves to catch cycles, limit depth and
 * name the chain in errors.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <set>

#include "engine/LoadLimits.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace rf {

// `why` should be empty on entry, because text left in it reads as a refusal. No bytes with `why`
// still empty means that no source held the path.
std::optional<std::string> Assets::ReadBytes(const std::string& path, std::string& why) const {
    for (auto& s : sources) {
        auto bytes = s->ReadChecked(path, why);
        if (!why.empty()) return std::nullopt;  // held but refused: an older source's copy is not used
        if (!bytes) continue;
        if (bytes->size() > loadlimit::kMaxFileBytes) {
            why = fmt::format("{}: {} bytes from {}, over the cap of {}; refused", path, bytes->size(),
                              s->Describe(), loadlimit::kMaxFileBytes);
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::ReadText(const std::string& path) const {
    std::string why;
    auto bytes = ReadBytes(path, why);
    if (!why.empty()) log::Error("{}{}", why, ChainSuffix());
    return bytes;
}

std::string Assets::ChainSuffix() const {
    return loading.empty() ? std::string() : " (loading " + ChainText() + ")";
}

Assets::LoadingScope::LoadingScope(const Assets& a, const std::string& path) : assets(a) {
    auto& chain = assets.loading;
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        std::string cycle = assets.ChainText() + " > " + path;
        throw LoadError(path + ": loads itself (" + cycle + ")");
    }
    if (chain.size() >= loadlimit::kMaxLoadChain)
        throw LoadError(fmt::format("{}: files nested more than {} deep ({} > {})", path, loadlimit::kMaxLoadChain,
                                    assets.ChainText(), path));
    // Pushed after both checks: a constructor that throws gets no destructor call, so an earlier
    // push would stay on the chain.
    chain.push_back(path);
}

Assets::LoadingScope::~LoadingScope() {
    // Removes the last entry whatever it is, so scopes must end in reverse order of creation, as
    // nested locals do.
    assets.loading.pop_back();
}

std::string Assets::ChainText() const {
    std::string out;
    for (auto& p : loading) out += (out.empty() ? "" : " > ") + p;
    return out;
}

bool Assets::Exists(const std::string& path) const {
    for (auto& s : sources)
        if (s->Exists(path)) return true;
    return false;
}

std::vector<std::string> Assets::List(const std::string& folder) const {
    // The set sorts the paths and lists one held by two sources once.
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
    // Looked up before the loader, so an asset stored with Put needs no loader for its type.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto loader = loaders.find(type);
    if (loader == loaders.end()) {
        log::Error("{}: no loader for this kind of asset", path);
        return nullptr;
    }
    // Loaded for another file (a template a scene places): the failure goes to that load as an error, so
    // it ends in one line naming both; loaded on its own, it is said here.
    const bool nested = !loading.empty();
    // When nested, a throw from inside the try below is caught there and goes through `fail`
    // again, which then throws to the outer load.
    auto fail = [nested](const std::string& message) -> std::shared_ptr<void> {
        if (nested) throw LoadError(message);
        log::Error("{}", message);
        return nullptr;
    };
    try {
        LoadingScope scope(*this, path);
        std::string why;
        auto bytes = ReadBytes(path, why);
        if (!bytes) {
            // The chain names this file last; a file loaded on its own gets no chain.
            std::string chain = loading.size() > 1 ? ChainSuffix() : std::string();
            return fail(why.empty() ? path + ": asset not found" + chain : why + chain);
        }
        auto asset = loader->second(path, *bytes);
        if (!asset)
            return fail(path + ": asset could not be loaded" + (loading.size() > 1 ? ChainSuffix() : ""));
        // Only successes are stored, so a failed path is tried afresh on the next request.
        cache[key] = asset;
        return asset;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace rf
