#pragma once
// The download cache in the profile folder: one bundle file per URL and version. Storing a new version
// of a URL removes the older ones; the least recently used bundles go once the cache holds more than its
// limits. A file is written under a temporary name and renamed only when complete and flushed, so a kill
// mid-write never leaves a half bundle under a real name (and leftovers are swept on the next start).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleTuning.h"

namespace rf {

class BundleCache {
  public:
    explicit BundleCache(std::string folder, size_t maxEntries = bundle_tuning::CacheMaxEntries,
                         uint64_t maxBytes = bundle_tuning::CacheMaxBytes);

    const std::string& Folder() const { return folder; }
    /// A bundle for this URL and version is stored.
    bool IsCached(const std::string& url, int version) const;
    /// Opens the stored bundle. One that no longer opens is removed, so the next start downloads it again.
    BundleOpen Load(const std::string& url, int version);
    /// The stored file's bytes (to check them against the configuration before they load), or nothing.
    std::optional<std::string> Read(const std::string& url, int version) const;
    /// Opens bytes that Read gave as the stored bundle, as Load does.
    BundleOpen Open(const std::string& url, int version, std::string_view bytes);
    /// Moves the stored bundle to the quarantine folder beside the cache, out of every lookup but kept
    /// (a start that crashed with it loaded); false when it is not stored or cannot be moved.
    bool SetAside(const std::string& url, int version);
    /// This URL and version was set aside: it is neither loaded nor downloaded again.
    bool IsSetAside(const std::string& url, int version) const;
    std::string QuarantineFolder() const;
    /// Checks that `bytes` open as a bundle, then stores them (replacing other versions of the URL).
    /// Nothing is stored when they do not open or cannot be written; the reason comes back.
    BundleOpen Store(const std::string& url, int version, std::string_view bytes);
    /// Where the bundle of this URL and version lives (it may not exist).
    std::string PathFor(const std::string& url, int version) const;
    /// A small text kept beside the bundles (the last good configuration), written the same safe way.
    bool SaveText(const std::string& name, std::string_view text);
    std::optional<std::string> LoadText(const std::string& name) const;
    void RemoveText(const std::string& name);
    /// Bundles stored and their total bytes.
    size_t Count() const;
    uint64_t TotalBytes() const;

  private:
    static std::string KeyOf(const std::string& url);
    void RemoveOtherVersions(const std::string& url, int keep);
    void Prune(const std::string& keepPath);
    void SweepPartials();
    bool WriteAtomically(const std::string& path, std::string_view bytes);

    std::string folder;
    size_t maxEntries;
    uint64_t maxBytes;
};

}  // namespace rf
