/*
 * Enters five start-up components in the runtime's type table, pairing each type name with its
 * class and each field name with a member pointer.
 */
#include "startup/StartupTypes.h"

#include "engine/Registry.h"
#include "platform/net/HttpPump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/AssetBundleManager.h"
#include "startup/LoadingController.h"
#include "startup/LocalAssetBundle.h"
#include "startup/ProgressBar.h"

namespace rf {

void RegisterStartupTypes() {
    auto& r = Registry::Get();
    r.Register<HttpPump>("HttpPump");
    r.Register<AssetBundleManager>("AssetBundleManager")
        .Field("useLocalAssets", &AssetBundleManager::useLocalAssets);
    // The strings match the members' spelling exactly, "loadingForceground" included. Renaming a
    // member does not change its string, so anything that looks a field up by name depends on the
    // string staying as it is.
    r.Register<LoadingController>("LoadingController")
        .Field("loadingBar", &LoadingController::loadingBar)
        .Field("loadingForceground", &LoadingController::loadingForceground)
        .Field("downloadingAssetBar", &LoadingController::downloadingAssetBar)
        .Field("downloadingAssetForceground", &LoadingController::downloadingAssetForceground)
        .Field("downloadingAssetTitle", &LoadingController::downloadingAssetTitle)
        .Field("downloadingProgress", &LoadingController::downloadingProgress)
        .Field("offlineAfterSeconds", &LoadingController::offlineAfterSeconds);
    // These pointers reach the stored numbers directly, not through the setters, so writing
    // through them does not redraw the bar. ProgressBar::Start also sets both numbers back to 0.
    r.Register<ProgressBar>("ProgressBar")
        .Field("totalDownloadSizeInMB", &ProgressBar::totalDownloadSizeInMB)
        .Field("percentComplete", &ProgressBar::percentComplete)
        .Field("slider", &ProgressBar::slider)
        .Field("percentLabel", &ProgressBar::percentLabel);
    r.Register<LocalAssetBundle>("LocalAssetBundle")
        .Field("privacyPanel", &LocalAssetBundle::privacyPanel)
        .Field("acceptButton", &LocalAssetBundle::acceptButton)
        .Field("assetbudleName", &LocalAssetBundle::assetbudleName);
}

}  // namespace rf
