/*
 * Serves one scene file from disk as an asset source that answers to a single path, the one it was
 * built with. For decides whether such a source is needed, and the reads go through a FolderSource
 * opened on the file's own folder.
 */
#include "app/SceneFileSource.h"

#include <filesystem>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace rf {

namespace fs = std::filesystem;

std::shared_ptr<SceneFileSource> SceneFileSource::For(const std::string& scene, const Assets& assets) {
    // The size test turns away a bare ".json", which is exactly 5 characters.
    if (scene.size() <= 5 || !scene.ends_with(".json") || assets.Exists(scene)) return nullptr;
    return std::make_shared<SceneFileSource>(scene);
}

SceneFileSource::SceneFileSource(std::string p) : path(std::move(p)) {}

std::optional<std::string> SceneFileSource::Read(const std::string& asked) const {
    std::string why;
    auto bytes = ReadChecked(asked, why);
    if (!why.empty()) log::Warning("{}", why);
    return bytes;
}

std::optional<std::string> SceneFileSource::ReadChecked(const std::string& asked, std::string& why) const {
    if (asked != path) return std::nullopt;
    // The folder source's checks: a regular file, under the size cap, read no further than the cap.
    fs::path file(path);
    // A bare "level.json" has an empty parent path, so the current folder stands in.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    auto bytes = FolderSource(folder.string()).ReadChecked(file.filename().string(), why);
    if (!bytes && why.empty()) why = path + ": no such file";
    return bytes;
}

bool SceneFileSource::Exists(const std::string& asked) const {
    std::error_code ec;
    return asked == path && fs::is_regular_file(path, ec);
}

}  // namespace rf
