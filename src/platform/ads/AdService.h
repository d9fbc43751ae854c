#pragma once
// The advertising service the game uses. The app installs one; until then a simulated service with its
// default settings stands in, so the game never needs a network to be playable.
#include "platform/ads/IAdService.h"

namespace rf {

class SimulatedAdService;

IAdService& AdService();
/// Installs `service` (not owned; it must outlive its use); null goes back to the default service.
void SetAdService(IAdService* service);
/// The stand-in used when none is installed.
SimulatedAdService& DefaultSimulatedAdService();

}  // namespace rf
