// ragfight-bundle: packs a content folder into a bundle the game can load.
//
//   ragfight-bundle content/bundles/sample data/bundles/sample.bundle --base content
//
// The folder holds the bundle's files in the game's own layout (scenes/, templates/, sprites/ ...) and a
// manifest.json with "name", "version" and optionally "scenes" (the first is the one a local start opens).
// A manifest may also "derive" files from the base folder: a scene copied with values appended to a list
// field of one component, so a bundle can add a map to the built-in gameplay scene without a copy of it
// to keep in step. The bundle is checked by opening it the way the game does before the tool says done;
// it prints the "fileSize" and "sha256" a configuration entry should carry.
#include <zip.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/AssetSource.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/Sha256.h"
#include "platform/os/AtomicFile.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw PackError(p.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Json ParseJson(const std::string& text, const std::string& what) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw PackError(what + ": not valid JSON");
    return j;
}

// Appends values to a list field of a component of a root object of a scene.
void Append(Json& scene, const Json& rule, const std::string& what) {
    std::string object = rule.value("object", ""), component = rule.value("component", ""),
                field = rule.value("field", "");
    if (!rule.contains("values") || !rule["values"].is_array())
        throw PackError(what + ": append needs a list \"values\"");
    if (!scene.contains("objects") || !scene["objects"].is_array()) throw PackError(what + ": not a scene");
    for (Json& o : scene["objects"]) {
        if (o.value("name", "") != object || !o.contains("components")) continue;
        for (Json& c : o["components"]) {
            if (c.value("type", "") != component) continue;
            Json& list = c[field];
            if (!list.is_array())
                throw PackError(what + ": " + object + "." + component + "." + field + " is not a list");
            for (const Json& v : rule["values"])
                if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
            return;
        }
    }
    throw PackError(what + ": no component " + component + " on a root object " + object);
}

void Pack(const fs::path& folder, const fs::path& out, const fs::path& base) {
    Json manifest = ParseJson(ReadFile(folder / "manifest.json"), "manifest.json");
    if (!manifest.is_object() || !manifest.contains("name") || !manifest["name"].is_string())
        throw PackError("manifest.json needs a \"name\"");

    std::map<std::string, std::string> files;  // sorted, so the archive is the same for the same input
    for (auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_symlink()) throw PackError(e.path().string() + ": links are not packed");
        if (!e.is_regular_file()) continue;
        std::string path = fs::relative(e.path(), folder).generic_string();
        if (path == "manifest.json") continue;
        if (!rf::IsSafeAssetPath(path)) throw PackError(path + ": not a plain relative path");
        files[path] = ReadFile(e.path());
        if (path.ends_with(".json")) ParseJson(files[path], path);
    }
    if (manifest.contains("derive")) {
        if (base.empty()) throw PackError("the manifest derives files: give --base");
        for (const Json& d : manifest["derive"]) {
            std::string path = d.value("path", ""), from = d.value("from", "");
            if (!rf::IsSafeAssetPath(path) || !rf::IsSafeAssetPath(from)) throw PackError("derive: bad path");
            Json scene = ParseJson(ReadFile(base / from), from);
            if (d.contains("append")) Append(scene, d["append"], path);
            files[path] = scene.dump(1);
        }
        manifest.erase("derive");
    }
    files["manifest.json"] = manifest.dump(1);

    fs::create_directories(out.parent_path().empty() ? fs::path(".") : out.parent_path());
    // Packed in memory, checked, then written whole beside the target and renamed over it.
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!memory) throw PackError("no memory for the bundle");
    zip_source_keep(memory);  // the archive's close would free it; its bytes are read afterwards
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(memory, zip_source_free);
    zip_t* z = zip_open_from_source(memory, ZIP_TRUNCATE, &zerror);
    if (!z) throw PackError(std::string("the bundle cannot be made: ") + zip_error_strerror(&zerror));
    for (auto& [path, bytes] : files) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_int64_t index = s ? zip_file_add(z, path.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(s);
            zip_discard(z);
            throw PackError(path + ": cannot be added");
        }
        zip_file_set_mtime(z, index, 1577836800, 0);  // a fixed date: same input, same bytes
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw PackError("the bundle cannot be packed");
    }
    std::string packed;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(memory, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(memory) != 0)
        throw PackError("the packed bundle cannot be read back");
    packed.resize(st.size);
    zip_int64_t got = zip_source_read(memory, packed.data(), packed.size());
    zip_source_close(memory);
    if (got != static_cast<zip_int64_t>(packed.size())) throw PackError("the packed bundle cannot be read back");
    rf::BundleOpen check = rf::Bundle::OpenMemory(packed, out.string());
    if (!check.bundle) throw PackError("the packed bundle does not open: " + check.error);
    std::string why;
    if (!rf::atomicfile::Write(out.string(), packed, why)) throw PackError(out.string() + ": cannot be written: " + why);

    std::string bytes = ReadFile(out);
    std::cout << out.string() << ": bundle '" << check.bundle->Name() << "' version "
              << check.bundle->Version() << ", " << check.bundle->FileCount() << " files, "
              << check.bundle->Scenes().size() << " scenes\n"
              << "  \"fileSize\": " << bytes.size() << ", \"sha256\": \"" << rf::Sha256Hex(bytes) << "\"\n";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Packs a content folder into a ragfight bundle"};
    std::string folder, out, base;
    app.add_option("folder", folder, "content folder with a manifest.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("out", out, "bundle file to write")->required();
    app.add_option("--base", base, "folder that derived files are read from")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    try {
        Pack(folder, out, base);
    } catch (const std::exception& e) {
        std::cerr << "ragfight-bundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
