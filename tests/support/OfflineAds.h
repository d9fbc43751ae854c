#pragma once
// The default simulated advert network, offline for one scope: no advert loads, so none takes a key or
// a touch; the settings before are put back at the end.
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"

namespace rf::test {

class OfflineAds {
  public:
    OfflineAds() : ads(DefaultSimulatedAdService().settings()), saved(ads) { ads.offline = true; }
    ~OfflineAds() { ads = saved; }
    OfflineAds(const OfflineAds&) = delete;
    OfflineAds& operator=(const OfflineAds&) = delete;

  private:
    SimulatedAdSettings& ads;
    SimulatedAdSettings saved;
};

}  // namespace rf::test
