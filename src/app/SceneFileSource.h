#pragma once
// `--scene some/where/level.json`: a scene file on disk, outside the content folder, served under the path
// as given. Everything the scene names (templates, sprites) still comes from the content folder.
#include <memory>

#include "engine/AssetSource.h"

namespace rf {

class Assets;

class SceneFileSource : public AssetSource {
  public:
    /// A source for `scene` when it is a .json path the assets do not already hold; null otherwise (a
    /// scene name, or a path inside the content folder such as "scenes/demo.json").
    static std::shared_ptr<SceneFileSource> For(const std::string& scene, const Assets& assets);

    explicit SceneFileSource(std::string path);
    std::optional<std::string> Read(const std::string& path) const override;
    std::optional<std::string> ReadChecked(const std::string& path, std::string& why) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List(const std::string&) const override { return {}; }
    std::string Describe() const override { return "scene file " + path; }

  private:
    std::string path;
};

}  // namespace rf
