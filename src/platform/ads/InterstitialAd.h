#pragma once
// A full-screen advert shown between matches.
#include "platform/ads/FullScreenAd.h"

namespace rf {

class InterstitialAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

}  // namespace rf
