#pragma once
// One content bundle of the remote configuration.
#include <string>

namespace rf {

struct AssetBundleInfo {
    std::string name;                       ///< key of the loaded bundle; unique in the list
    std::string linkToAssetBundleOnServer;  ///< download address; also the bundle's key in the cache
    int version = 0;                        ///< the cache keeps one copy per address and version
    double fileSize = 0;                    ///< bytes of the bundle file; 0 when not given (then not checked)
    std::string type;                       ///< "Scene" for a bundle that holds scenes
    std::string platform = "Android";       ///< entries for "iOS" are skipped
    std::string sha256;                     ///< optional: 64 hex digits the downloaded file must hash to

    bool IsScene() const { return type == "Scene"; }
    bool Skipped() const { return platform == "iOS"; }
};

}  // namespace rf
