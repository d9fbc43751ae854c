#pragma once
// Where assets come from: a folder now, bundles later. Paths are relative, '/'-separated
// ("templates/stickman.json"); a path that climbs out of its source is refused.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rf {

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    /// The bytes of the asset, or nothing when this source does not hold it.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    /// Read, with the reason in `why` when the source holds the path but refuses it (not a regular file,
    /// too large, an unsafe path). Sources that never refuse keep this default.
    virtual std::optional<std::string> ReadChecked(const std::string& path, std::string& why) const {
        (void)why;
        return Read(path);
    }
    virtual bool Exists(const std::string& path) const = 0;
    /// Asset paths directly inside a folder ("maps"), sorted.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
    /// For diagnostics ("folder /opt/ragfight/data").
    virtual std::string Describe() const = 0;
};

/// True for relative paths without "..", ".", empty parts, backslashes, colons (drive letters) or NUL.
bool IsSafeAssetPath(const std::string& path);

class FolderSource : public AssetSource {
  public:
    explicit FolderSource(std::string root);
    std::optional<std::string> Read(const std::string& path) const override;
    /// Refuses what is not a regular file (a pipe or a device waits or never ends) and files over the size
    /// cap, without reading them.
    std::optional<std::string> ReadChecked(const std::string& path, std::string& why) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;
    std::string Describe() const override { return "folder " + root; }
    const std::string& Root() const { return root; }

  private:
    std::string root;
};

}  // namespace rf
