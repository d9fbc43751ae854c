/*
 * Holds the installed cache pointer and the shipped folder; with no cache installed,
 * DownloadCache() builds one fallback and keeps it.
 */
#include "platform/bundles/BundlePlaces.h"

#include <unistd.h>

#include <filesystem>

#include "platform/bundles/BundleCache.h"

namespace rf {

namespace {
BundleCache* gCache = nullptr;
std::string gShipped;
}  // namespace

BundleCache& DownloadCache() {
    if (gCache) return *gCache;
    // The user id in the name gives each account its own folder in the temporary directory.
    static BundleCache fallback(
        (std::filesystem::temp_directory_path() / ("ragfight-bundles-" + std::to_string(::getuid())))
            .string());
    return fallback;
}

void SetDownloadCache(BundleCache* cache) {
    gCache = cache;
}

const std::string& ShippedBundleFolder() {
    return gShipped;
}

void SetShippedBundleFolder(std::string folder) {
    gShipped = std::move(folder);
}

}  // namespace rf
