/*
 * Turns a list of named entries into the bytes of a zip archive with libzip, without touching the
 * disk, and can then patch those bytes so that an entry's headers declare another size. Building
 * only reads the entries, so one builder can build more than once. The patch works on the finished
 * string, not on the builder, so it has to come after the build.
 */
#include "support/ZipBuilder.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <stdexcept>

namespace rf::test {

ZipBuilder ZipBuilder::WithManifest(const std::string& name, int version) {
    ZipBuilder z;
    // The name goes into the JSON as it stands, so it must hold no quotes or backslashes.
    z.Add("manifest.json", "{\"name\": \"" + name + "\", \"version\": " + std::to_string(version) + "}");
    return z;
}

std::string ZipBuilder::Build() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The opened archive takes over one reference to the buffer and drops it in zip_close. This
    // second one keeps the buffer alive so the result can be read back, until zip_source_free.
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open_from_source");
    for (auto& e : entries) {
        // libzip reads the data only in zip_close, and the last argument 0 leaves the memory with
        // the entry, so the entries must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        zip_int64_t index = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add " + e.name + ": " + zip_strerror(z));
        // The Unix file mode sits in the upper 16 bits of the attributes, and S_IFLNK there makes
        // the entry a symbolic link whose data is its target.
        if (e.link)
            zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close");
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string out(static_cast<size_t>(size), '\0');
    zip_source_read(buffer, out.data(), size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

void ZipBuilder::SetDeclaredSize(std::string& zip, const std::string& name, uint32_t size) {
    auto put32 = [&](size_t at, uint32_t v) {
        // Zip numbers are little-endian: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto get16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(zip[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(zip[at + 1])) << 8);
    };
    // Local header "PK\3\4": size at 22, name length at 26, name at 30.
    // Central header "PK\1\2": size at 24, name length at 28, name at 46.
    for (size_t i = 0; i + 46 < zip.size(); ++i) {
        // The length is compared as well as the bytes, since otherwise "a" would also match an
        // entry called "ab".
        if (zip.compare(i, 4, "PK\3\4") == 0 && get16(i + 26) == name.size() &&
            zip.compare(i + 30, name.size(), name) == 0)
            put32(i + 22, size);
        if (zip.compare(i, 4, "PK\1\2") == 0 && get16(i + 28) == name.size() &&
            zip.compare(i + 46, name.size(), name) == 0)
            put32(i + 24, size);
    }
}

}  // namespace rf::test
