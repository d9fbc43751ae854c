#pragma once
// The remote configuration: the advertising identifiers and the content bundles, in processing order.
#include <vector>

#include "ads/AdmobID.h"
#include "startup/AssetBundleInfo.h"

namespace rf {

struct AssetBundles {
    AdmobID admob;
    std::vector<AssetBundleInfo> listAssetBundle;
};

}  // namespace rf
