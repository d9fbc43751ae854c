#pragma once
// Builds zip archives in memory for bundle tests, including broken ones (links, lying sizes).
#include <cstdint>
#include <string>
#include <vector>

namespace rf::test {

class ZipBuilder {
  public:
    ZipBuilder& Add(std::string name, std::string data, bool link = false) {
        entries.push_back({std::move(name), std::move(data), link});
        return *this;
    }
    /// A bundle with a manifest of this name and version.
    static ZipBuilder WithManifest(const std::string& name = "test", int version = 1);
    std::string Build() const;
    /// Rewrites the declared unpacked size of the entry `name` in both of its headers.
    static void SetDeclaredSize(std::string& zip, const std::string& name, uint32_t size);

  private:
    struct Entry {
        std::string name, data;
        bool link;
    };
    std::vector<Entry> entries;
};

}  // namespace rf::test
