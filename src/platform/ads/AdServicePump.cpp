/*
 * Forwards each Update to the chosen service's Pump, looked up afresh.
 */
#include "platform/ads/AdServicePump.h"

#include "platform/ads/AdService.h"

namespace rf {

void AdServicePump::Update() {
    (service ? *service : AdService()).Pump();
}

}  // namespace rf
