/*
 * Turns zip bytes into a Bundle held wholly in memory, or into a text saying why it was refused.
 * OpenFile reads the file and hands it to OpenMemory, which goes through the archive twice, first
 * judging names and declared sizes, then unpacking, and reads the manifest last. A failure at any
 * step drops the partly filled bundle, so the caller gets a complete one or none. Afterwards Read,
 * Exists and List work from the sorted file map alone.
 */
#include "platform/bundles/Bundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/bundles/BundleTuning.h"

namespace rf {

namespace {

struct ArchiveCloser {
    // The archive is only read, so it is discarded; zip_close is the call that would write changes
    // back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Unix archivers keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000 shifted
// down is octal 120777, whose type bits say symbolic link.
bool IsLink(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

BundleOpen Bundle::OpenMemory(std::string_view bytes, const std::string& label) {
    BundleOpen out;
    auto fail = [&](const std::string& why) {
        out.bundle.reset();
        out.error = label + ": " + why;
        return out;
    };
    if (bytes.size() > bundle_tuning::MaxFileBytes) return fail("bundle file too large");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller and they are read in place, so they must outlive the
    // archive, which is closed before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return fail("not a zip archive");
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        std::string why = zip_error_strerror(&error);
        // A failed open leaves the source to the caller; after a successful one the archive owns
        // and frees it.
        zip_source_free(source);
        zip_error_fini(&error);
        return fail("not a readable zip archive (" + why + ")");
    }
    zip_error_fini(&error);
    zip_t* z = archive.get();

    zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || static_cast<uint64_t>(count) > bundle_tuning::MaxEntries)
        return fail("too many entries (" + std::to_string(count) + ")");

    auto bundle = std::shared_ptr<Bundle>(new Bundle());
    bundle->label = label;
    std::set<std::string> folders;
    uint64_t total = 0;
    // First pass: names, kinds and declared sizes, before anything is unpacked.
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A field of st means something only when its valid bit is set, and the second pass relies
        // on both the name and the size.
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return fail("entry " + std::to_string(i) + " cannot be read");
        std::string entry = st.name;
        if (IsLink(z, i)) return fail("entry '" + entry + "' is a link");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail("entry '" + entry + "' is encrypted");
        bool folder = !entry.empty() && entry.back() == '/';
        // Without its slash a folder entry "scenes/" is stored as "scenes", so it can be compared
        // with a file of that name.
        std::string path = folder ? entry.substr(0, entry.size() - 1) : entry;
        if (!IsSafeAssetPath(path)) return fail("entry '" + entry + "' points outside the bundle");
        if (folder) {
            folders.insert(path);
            continue;
        }
        if (st.size > bundle_tuning::MaxEntryBytes) return fail("entry '" + entry + "' is too large");
        // With each entry capped first, the sum passes MaxTotalBytes by at most one capped entry
        // before it is caught.
        total += st.size;
        if (total > bundle_tuning::MaxTotalBytes) return fail("unpacked size over the limit");
        if (bundle->files.count(path)) return fail("entry '" + entry + "' appears twice");
        // Makes an empty entry under this name, which the duplicate check finds if the name comes
        // again and the second pass fills.
        bundle->files[path];
    }
    // Checked only after the loop, because a folder entry may come after the file it clashes with.
    for (auto& [path, data] : bundle->files)
        if (folders.count(path)) return fail("entry '" + path + "' is both a file and a folder");

    // Second pass: unpack, never past an entry's declared size; libzip checks each entry's CRC.
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(z, i, 0, &st);
        std::string entry = st.name;
        if (!entry.empty() && entry.back() == '/') continue;
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(z, i, 0));
        if (!file) return fail("entry '" + entry + "' cannot be opened (" + zip_strerror(z) + ")");
        std::string& data = bundle->files[entry];
        data.resize(st.size);
        // An empty entry has nothing to read here; the one-byte read below still takes it to its
        // end.
        zip_int64_t got = st.size ? zip_fread(file.get(), data.data(), st.size) : 0;
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            return fail("entry '" + entry + "' is damaged (" + zip_file_strerror(file.get()) + ")");
        // Asking for one byte more should give 0. A 1 means the data runs past the declared size,
        // and reaching the end is also what makes libzip compare the CRC, with a mismatch giving a
        // negative result.
        char extra;
        zip_int64_t more = zip_fread(file.get(), &extra, 1);
        if (more != 0) return fail("entry '" + entry + "' is longer than it says or damaged");
    }
    bundle->unpackedBytes = total;

    // The manifest: a name, a version and optionally the scenes in order.
    auto manifest = bundle->files.find("manifest.json");
    if (manifest == bundle->files.end()) return fail("no manifest.json");
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check refuses as not an object.
    nlohmann::json m = nlohmann::json::parse(manifest->second, nullptr, false);
    if (!m.is_object()) return fail("manifest.json is not a JSON object");
    if (m.contains("name")) {
        if (!m["name"].is_string()) return fail("manifest name is not a string");
        bundle->name = m["name"].get<std::string>();
    }
    if (m.contains("version")) {
        if (!m["version"].is_number_integer()) return fail("manifest version is not an integer");
        bundle->version = m["version"].get<int>();
    }
    if (m.contains("scenes")) {
        if (!m["scenes"].is_array()) return fail("manifest scenes is not a list");
        for (auto& s : m["scenes"]) {
            if (!s.is_string()) return fail("manifest scenes holds a non-string");
            std::string path = s.get<std::string>();
            // A scene must be among the unpacked files, so each path in Scenes can be read.
            if (!bundle->files.count(path))
                return fail("manifest names scene '" + path + "' it does not hold");
            bundle->scenes.push_back(path);
        }
    } else {
        // The 7 skips "scenes/", so a further slash rules a path out: scenes/arena.json is taken,
        // scenes/old/arena.json is not. The map's order leaves the list sorted.
        for (auto& [path, data] : bundle->files)
            if (path.rfind("scenes/", 0) == 0 && path.ends_with(".json") &&
                path.find('/', 7) == std::string::npos)
                bundle->scenes.push_back(path);
    }
    out.bundle = std::move(bundle);
    return out;
}

BundleOpen Bundle::OpenFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {nullptr, path + ": bundle file not found"};
    std::streamoff size = in.tellg();
    // The file was opened at its end, so its position is its size, and the cap is applied before
    // memory is set aside for it.
    if (size < 0 || static_cast<uint64_t>(size) > bundle_tuning::MaxFileBytes)
        return {nullptr, path + ": bundle file too large"};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return {nullptr, path + ": bundle file cannot be read"};
    return OpenMemory(bytes, path);
}

std::optional<std::string> Bundle::Read(const std::string& path) const {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool Bundle::Exists(const std::string& path) const {
    return files.count(path) > 0;
}

// Lists full paths of the files directly in the folder. For "scenes" the search jumps to the first
// key not below "scenes/" and stops at the first without that prefix, passing over deeper paths;
// an empty folder name lists the top level.
std::vector<std::string> Bundle::List(const std::string& folder) const {
    std::vector<std::string> out;
    std::string prefix = folder.empty() ? "" : folder + "/";
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.rfind(prefix, 0) == 0; ++it)
        if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
    return out;
}

}  // namespace rf
