/*
 * Keeps one process-wide pointer to the installed service and falls back to a shared simulated one
 * while that pointer is null.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/SimulatedAdService.h"

namespace rf {

namespace {
IAdService* gService = nullptr;
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

SimulatedAdService& DefaultSimulatedAdService() {
    // Constructed on first use, then the same object for the rest of the run.
    static SimulatedAdService service;
    return service;
}

IAdService& AdService() {
    return gService ? *gService : DefaultSimulatedAdService();
}
void SetAdService(IAdService* service) {
    gService = service;
}

}  // namespace rf
