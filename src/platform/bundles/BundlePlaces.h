#pragma once
// Where bundles live on this device: the download cache in the profile folder and the bundles shipped in
// the read-only data folder. The app installs both; until then (tools, unit tests) a cache in the system's
// temporary folder and no data folder stand in.
#include <string>

namespace rf {

class BundleCache;

BundleCache& DownloadCache();
/// Installs `cache` (not owned; it must outlive its use); null goes back to the stand-in.
void SetDownloadCache(BundleCache* cache);

/// Folder of the bundles shipped with the game ("data/bundles"); empty when none is set.
const std::string& ShippedBundleFolder();
void SetShippedBundleFolder(std::string folder);

}  // namespace rf
