#pragma once
// Typed, cached asset loading over a stack of sources (searched newest first).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetSource.h"

namespace rf {

class Assets {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, const std::string& bytes)>;

    void AddSource(std::shared_ptr<AssetSource> source) {
        sources.insert(sources.begin(), std::move(source));
    }
    void ClearSources() { sources.clear(); }
    /// Takes one source out of the search (a bundle replaced by a newer copy).
    void RemoveSource(const AssetSource* source) {
        std::erase_if(sources, [source](const std::shared_ptr<AssetSource>& s) { return s.get() == source; });
    }
    const std::vector<std::shared_ptr<AssetSource>>& Sources() const { return sources; }

    /// Registers how to turn bytes into a T (textures, clips, templates ...).
    template <class T>
    void RegisterLoader(Loader<T> loader) {
        loaders[typeid(T)] = [loader](const std::string& p, const std::string& b) -> std::shared_ptr<void> {
            return loader(p, b);
        };
    }
    template <class T>
    bool HasLoader() const {
        return loaders.count(typeid(T)) > 0;
    }

    /// The cached asset, loading it on first use; null (with an error line) when missing or broken.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    /// Puts an asset made in code under a path, so data can name it.
    template <class T>
    void Put(const std::string& path, std::shared_ptr<T> asset) {
        cache[{std::type_index(typeid(T)), path}] = std::move(asset);
    }

    /// The bytes from the newest source holding the path; nothing (with an error line naming the file and the
    /// chain that led to it) when a source refuses the file or it is over the size cap.
    std::optional<std::string> ReadText(const std::string& path) const;
    bool Exists(const std::string& path) const;
    std::vector<std::string> List(const std::string& folder) const;
    /// Parses a JSON asset; throws LoadError naming the file on failure.
    nlohmann::json LoadJson(const std::string& path) const;
    void ClearCache() { cache.clear(); }

    /// Marks a file as being loaded while the scope lives, so the files it loads name it in their errors.
    /// Throws LoadError when the file is already being loaded (it includes itself, directly or through
    /// others) or the chain of files loading one another is past its limit.
    class LoadingScope {
      public:
        LoadingScope(const Assets& assets, const std::string& path);
        ~LoadingScope();
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

      private:
        const Assets& assets;
    };
    /// "scenes/a.json > templates/b.json": the files being loaded, outermost first.
    std::string ChainText() const;

  private:
    std::optional<std::string> ReadBytes(const std::string& path, std::string& why) const;
    std::string ChainSuffix() const;
    std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

    std::vector<std::shared_ptr<AssetSource>> sources;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, const std::string&)>>
        loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    mutable std::vector<std::string> loading;  // the chain of LoadingScope, outermost first
};

}  // namespace rf
