#pragma once
// A content bundle: a zip archive of assets in the game's own formats (scenes, templates, pictures,
// sounds) with a small "manifest.json". Opening checks the whole archive and unpacks it into memory, so a
// bundle that opens is safe to read from: no entry climbs out of the bundle (absolute paths, "..",
// backslashes), no links, no encrypted or duplicate entries, and the unpacked size is capped. Nothing in a
// bundle is ever run; its files are only read as data.
//
//   BundleOpen opened = Bundle::OpenFile(path);
//   if (opened.bundle) runtime.assets().AddSource(opened.bundle);   // searched before built-in data
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetSource.h"

namespace rf {

class Bundle;

/// A bundle, or why it was refused.
struct BundleOpen {
    std::shared_ptr<Bundle> bundle;
    std::string error;
};

class Bundle : public AssetSource {
  public:
    /// Opens a bundle held in memory; `label` names it in diagnostics.
    static BundleOpen OpenMemory(std::string_view bytes, const std::string& label = "bundle");
    /// Opens a bundle file.
    static BundleOpen OpenFile(const std::string& path);

    /// The manifest's name (empty when it gives none).
    const std::string& Name() const { return name; }
    int Version() const { return version; }
    /// Scene paths ("scenes/arena.json"): the manifest's order, else every scenes/*.json sorted.
    const std::vector<std::string>& Scenes() const { return scenes; }
    uint64_t UnpackedBytes() const { return unpackedBytes; }
    size_t FileCount() const { return files.size(); }

    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;
    std::string Describe() const override { return "bundle " + label; }

  private:
    std::string label;
    std::string name;
    int version = 0;
    std::vector<std::string> scenes;
    std::map<std::string, std::string> files;
    uint64_t unpackedBytes = 0;
};

}  // namespace rf
