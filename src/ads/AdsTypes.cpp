/*
 * Binds the advertising record and components, with their data fields, to the string names by
 * which the registry knows them.
 */
#include "ads/AdsTypes.h"

#include "ads/AdmobID.h"
#include "ads/AdsManager.h"
#include "engine/Registry.h"
#include "platform/ads/AdServicePump.h"
#include "platform/ads/AdvertOverlay.h"

namespace rf {

void RegisterAdsTypes() {
    auto& r = Registry::Get();
    // Same field order as the remote configuration's "admob" object.
    r.RegisterRecord<AdmobID>("AdmobID")
        .Field("appId", &AdmobID::appId)
        .Field("openApp", &AdmobID::openApp)
        .Field("banner", &AdmobID::banner)
        .Field("interstitial", &AdmobID::interstitial)
        .Field("rewarded", &AdmobID::rewarded);
    // This field has the AdmobID record type registered above. The strings are separate from the
    // C++ names, so renaming a member does not rename its field.
    r.Register<AdsManager>("AdsManager").Field("admobID", &AdsManager::admobID);
    r.Register<AdServicePump>("AdServicePump");
    r.Register<AdvertOverlay>("AdvertOverlay").Field("sortingOrder", &AdvertOverlay::sortingOrder);
}

}  // namespace rf
